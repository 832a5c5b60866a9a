// The vector-loop window: it draws at activation, the magnification stays
// within 1..5, its boxes and spacing redraw, and an unticked loop leaves the
// picture.

#include <QCoreApplication>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "display/vector_form.h"
#include "display/vector_loops.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/screen.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

int CountPixels(const QImage& image, ColorValue color) {
  const QRgb wanted = ToQColor(color).rgb();
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF);
  }
  return n;
}

class VectorFormTest : public ::testing::Test {
 protected:
  VectorFormTest() {
    SetScreenSizeForTests(1024, 768);
    // Loops in three directions of the frontal plane: P to the right (I
    // falls), QRS downward (aVF falls), T to the left (I rises).
    for (auto& lead : state.LeadBuffers) lead.fill(2000);
    for (int i = 100; i <= 130; ++i) state.LeadBuffers[kLeadI][i] = uint16_t(2000 - 2 * (i - 100));
    for (int i = 200; i <= 230; ++i) state.LeadBuffers[kLeadAVF][i] = uint16_t(2000 - 3 * (i - 200));
    for (int i = 300; i <= 340; ++i) state.LeadBuffers[kLeadI][i] = uint16_t(2000 + 2 * (i - 300));
    state.CurrentRefPoints = {100, 130, 200, 230, 300, 340};
    form = CreateForm<TVectorForm>(state);
    form->SetBounds(1, 1, 1023, 767);
    form->Show();
    QCoreApplication::processEvents();
  }
  ~VectorFormTest() override {
    form.reset();
    ResetScreenSize();
  }

  testing::TempPrefix prefix;
  AppState state;
  std::unique_ptr<TVectorForm> form;
};

TEST_F(VectorFormTest, ActivationDrawsTheLoopsBelowThePanel) {
  const QImage picture = form->Picture();
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), form->PaintBox1()->size());
  EXPECT_GT(CountPixels(picture, clRed), 0);    // QRS loop
  EXPECT_GT(CountPixels(picture, clGreen), 0);  // waveforms
  EXPECT_EQ(form->VectorZoom(), kVectorZoomInitial);
}

TEST_F(VectorFormTest, MagnificationStopsAtOneAndFive) {
  for (int i = 0; i < 3; ++i) form->SpinButton1DownClick();
  EXPECT_EQ(form->VectorZoom(), 1);
  const QImage small = form->Picture();
  for (int i = 0; i < 6; ++i) form->SpinButton1UpClick();
  EXPECT_EQ(form->VectorZoom(), 5);
  EXPECT_NE(form->Picture(), small);
}

TEST_F(VectorFormTest, BoxesAndSpacingRedrawAndAnUntickedLoopIsGone) {
  form->CheckBox4->SetChecked(false);  // no waveforms: green is the P loop only
  EXPECT_EQ(CountPixels(form->Picture(), clGreen), 0);
  form->CheckBox1->SetChecked(true);
  EXPECT_GT(CountPixels(form->Picture(), clGreen), 0);
  form->CheckBox1->SetChecked(false);
  EXPECT_EQ(CountPixels(form->Picture(), clGreen), 0);
  form->CheckBox2->SetChecked(false);
  EXPECT_EQ(CountPixels(form->Picture(), clRed), 0);
  form->CheckBox3->SetChecked(true);
  EXPECT_GT(CountPixels(form->Picture(), clBlue), 0);

  form->CheckBox2->SetChecked(true);
  form->CheckBox3->SetChecked(false);
  form->CheckBox4->SetChecked(true);
  const int dotsAt3 = CountPixels(form->Picture(), clBlue);
  form->SpinEdit1->setValue(1);  // a projection line every sample
  EXPECT_GT(CountPixels(form->Picture(), clBlue), dotsAt3);
  EXPECT_EQ(form->Options().spacingValue, 1);
}

TEST_F(VectorFormTest, CloseButtonClosesTheWindow) {
  form->BitBtn1->click();
  EXPECT_FALSE(form->Visible());
}

}  // namespace
}  // namespace vantrel
