// Every window is found by its class name and every control by the name the
// handlers and the text tables use, so tests and outside drivers address the
// windows the same way.

#include <memory>
#include <utility>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include "acquisition/opname_form.h"
#include "analysis/designer_form.h"
#include "analysis/new_vergelijk_form.h"
#include "acquisition/par_opname_form.h"
#include "analysis/protocol_form.h"
#include "analysis/statistics_form.h"
#include "analysis/referentie_form.h"
#include "analysis/setup_grid_form.h"
#include "analysis/setup_comp_form.h"
#include "analysis/setup_prot_form.h"
#include "analysis/show_val_form.h"
#include "analysis/vergelijk_form.h"
#include "app/main_window.h"
#include "app/splash_form.h"
#include "display/extract_form.h"
#include "display/newfilter_form.h"
#include "display/rythme_form.h"
#include "display/vector_form.h"
#include "display/view_form.h"
#include "output/pdf1_form.h"
#include "output/pdf_form.h"
#include "output/print_pdf_average_form.h"
#include "output/print_pdf_condens_form.h"
#include "output/pr_av_ecg_form.h"
#include "output/print12_form.h"
#include "output/print6_form.h"
#include "output/print_average_form.h"
#include "output/print_condens_form.h"
#include "output/print_form.h"
#include "output/selection_form.h"
#include "patient/interface_form.h"
#include "patient/naam_form.h"
#include "platform/controls.h"
#include "platform/timer.h"
#include "setup/advanced_form.h"
#include "setup/comport_form.h"
#include "setup/dir_form.h"
#include "setup/find_form.h"
#include "setup/new_printer_setup_form.h"
#include "setup/put_pro_form.h"
#include "setup/setup_form.h"
#include "setup/setup_pr_form.h"
#include "setup/taal_form.h"
#include "setup/user_form.h"
#include "tests/support/parallel_recorder_simulator.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"
#include "core/window_registry.h"

namespace vantrel {
namespace {

// The print windows share their controls.
std::vector<std::unique_ptr<TPrintProgressForm>> PrintWindows(AppState& state) {
  // The windows are held through their shared base so the caller can read Progress, Panel1,
  // Button1 and Timer1 through one type. Each object keeps its own class, which the name check
  // later reads from its meta-object, so the four rows still differ.
  std::vector<std::unique_ptr<TPrintProgressForm>> windows;
  // TPrintForm, TPrintForm6, TPrintForm12 and TPrAvEcgForm each get their own row in the caller's
  // list of windows.
  windows.push_back(std::make_unique<TPrintForm>(state));
  windows.push_back(std::make_unique<TPrintForm6>(state));
  windows.push_back(std::make_unique<TPrintForm12>(state));
  windows.push_back(std::make_unique<TPrAvEcgForm>(state));
  return windows;
}

// One window under test, with the object names its controls must carry. Each pointer in controls
// is taken from the window's own member, and is checked against what a lookup by that name finds
// among the window's descendants.
struct NamedWindow {
  // The row owns the window. The control pointers stay valid after the unique_ptr is moved into
  // the vector, because the form itself stays where it was allocated.
  std::unique_ptr<TForm> form;
  std::vector<std::pair<const char*, QObject*>> controls;
};

// Builds one instance of every window, then checks three things for each: its meta-object class
// name is not the bare TForm, its objectName equals that class name, and each listed name leads to
// the control the window exposes under it.
TEST(WindowNames, WindowsCarryTheirClassNameAndControlsTheirDesignedNames) {
  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  AppState state;
  // The windows are declared after state, so they are destroyed before it, while the state they
  // were built from still exists.
  std::vector<NamedWindow> windows;

  // Each window is reached through a reference taken before its unique_ptr is moved into the list.
  // After the move the pointer is null, but the reference still reaches the form that the row now
  // owns.
  auto opname = std::make_unique<TOpnameForm>(state);
  TOpnameForm& o = *opname;
  // Array members must carry their designed names too. Only the listed entries are checked: here
  // TripleLabels[0] must be Label10 and TripleLabels[2] must be Label12, and the middle entry is
  // not looked up.
  windows.push_back({std::move(opname),
                     {{"RadioGroup1", o.RadioGroup1}, {"PixelsCheckBox", o.PixelsCheckBox},
                      {"Button1", o.Button1}, {"SaveCheckBox", o.SaveCheckBox},
                      {"CloseSpeedButton", o.CloseSpeedButton}, {"Label13", o.Label13},
                      {"Label14", o.Label14}, {"Label15", o.Label15}, {"RadioGroup2", o.RadioGroup2},
                      {"Label8", o.Label8}, {"Edit1", o.Edit1}, {"Label16", o.Label16}, {"Edit2", o.Edit2},
                      {"Edit3", o.Edit3}, {"Label17", o.Label17}, {"Edit4", o.Edit4}, {"Timer1", o.Timer1},
                      {"SpinButton1", o.SpinButton1}, {"Edit6", o.Edit6}, {"Label10", o.TripleLabels[0]},
                      {"Label12", o.TripleLabels[2]}}});

  // The parallel-port window claims its port when it is created.
  ScopedParallelPort parallelPort(std::make_shared<SimulatedParallelRecorder>(
      std::make_shared<SyntheticRecorderSource>()));
  // Created while parallelPort is in scope, so the port this window claims on creation is the
  // simulated recorder.
  auto paropname = std::make_unique<TParOpnameForm>(state);
  TParOpnameForm& po = *paropname;
  // The LeadLabels entries do not map to names in index order. Entries 0, 1 and 2 map to Label1,
  // Label2 and Label9, and entry 8 maps to Label18, so each pair is spelled out rather than
  // computed.
  windows.push_back({std::move(paropname),
                     {{"Panel1", po.Panel1}, {"CloseSpeedButton", po.CloseSpeedButton}, {"Label13", po.Label13},
                      {"Label14", po.Label14}, {"Label15", po.Label15}, {"RadioGroup1", po.RadioGroup1},
                      {"SaveCheckBox", po.SaveCheckBox}, {"Panel2", po.Panel2}, {"Label1", po.LeadLabels[0]},
                      {"Label2", po.LeadLabels[1]}, {"Label9", po.LeadLabels[2]}, {"Label3", po.LeadLabels[3]},
                      {"Label7", po.LeadLabels[7]}, {"Label18", po.LeadLabels[8]}, {"Label10", po.TripleLabels[0]},
                      {"Label12", po.TripleLabels[2]}, {"RadioGroup2", po.RadioGroup2}, {"Panel3", po.Panel3},
                      {"Label8", po.Label8}, {"Edit1", po.Edit1}, {"Label16", po.Label16}, {"Edit2", po.Edit2},
                      {"Edit3", po.Edit3}, {"Label17", po.Label17}, {"Edit4", po.Edit4}, {"Timer1", po.Timer1}}});

  auto naam = std::make_unique<TNaamForm>(state);
  TNaamForm& n = *naam;
  windows.push_back({std::move(naam),
                     {{"Edit1", n.Edit1}, {"Edit2", n.Edit2}, {"Edit3", n.Edit3}, {"Edit4", n.Edit4},
                      {"Label1", n.Label1}, {"Label2", n.Label2}, {"Label3", n.Label3}, {"Label4", n.Label4},
                      {"Label5", n.Label5}, {"BitBtn1", n.BitBtn1}, {"BitBtn2", n.BitBtn2},
                      {"SpeedButton1", n.SpeedButton1}, {"Vorige", n.Vorige}}});

  auto face = std::make_unique<TInterfaceForm>(state);
  TInterfaceForm& i = *face;
  windows.push_back({std::move(face),
                     {{"Radiogroup1", i.Radiogroup1}, {"Edit1", i.Edit1}, {"CheckBox1", i.CheckBox1},
                      {"SpeedButton1", i.SpeedButton1}, {"HelpButton", i.HelpButton}}});

  // This window exposes its controls through accessor calls rather than fields. The check still
  // compares the returned pointer with the child found by name.
  auto view = std::make_unique<TViewForm>(state);
  TViewForm& v = *view;
  windows.push_back({std::move(view),
                     {{"ScrollBar1", v.ScrollBar1()}, {"Label2", v.Label2()}, {"Label3", v.Label3()},
                      {"CheckBox2", v.CheckBox2()}, {"FilterCheckBox", v.FilterCheckBox()},
                      {"Button1", v.Button1()}, {"SpeedButton14", v.SpeedButton14()}, {"Edit1", v.Edit1()},
                      {"MainMenu1", v.MainMenu1()}}});

  // Most controls here are fields, but PaintBox1 comes from an accessor. Both kinds are checked
  // the same way.
  auto vector = std::make_unique<TVectorForm>(state);
  TVectorForm& vf = *vector;
  windows.push_back({std::move(vector),
                     {{"Panel1", vf.Panel1}, {"BitBtn1", vf.BitBtn1}, {"CheckBox1", vf.CheckBox1},
                      {"CheckBox2", vf.CheckBox2}, {"CheckBox3", vf.CheckBox3}, {"CheckBox4", vf.CheckBox4},
                      {"SpinEdit1", vf.SpinEdit1}, {"SpinButton1", vf.SpinButton1}, {"PaintBox1", vf.PaintBox1()}}});

  auto extract = std::make_unique<TExtractForm>(state);
  TExtractForm& ex = *extract;
  windows.push_back({std::move(extract),
                     {{"Edit5", ex.Edit5}, {"Edit1", ex.Edit1}, {"Edit2", ex.Edit2}, {"Edit3", ex.Edit3},
                      {"Edit4", ex.Edit4}, {"Label5", ex.Label5}, {"Label1", ex.Label1}, {"Label2", ex.Label2},
                      {"Label3", ex.Label3}, {"Label4", ex.Label4}, {"BitBtn1", ex.BitBtn1},
                      {"BitBtn2", ex.BitBtn2}}});

  auto filter = std::make_unique<TNewfilterForm>(state);
  TNewfilterForm& nf = *filter;
  windows.push_back({std::move(filter),
                     {{"Edit1", nf.Edit1}, {"Button1", nf.Button1}, {"BitBtn1", nf.BitBtn1}, {"Edit2", nf.Edit2},
                      {"Edit3", nf.Edit3}}});

  auto rythme = std::make_unique<TRythmeForm>(state);
  TRythmeForm& rf = *rythme;
  windows.push_back({std::move(rythme),
                     {{"Panel1", rf.Panel1}, {"SpinButton1", rf.SpinButton1}, {"SpinButton2", rf.SpinButton2},
                      {"Label1", rf.Label1}}});

  // TTERMINAL is the main window. It is checked like the dialogs, so its objectName must also be
  // "TTERMINAL".
  auto main = std::make_unique<TTERMINAL>(state);
  TTERMINAL& t = *main;
  windows.push_back({std::move(main),
                     {{"EcgList", t.EcgList}, {"Label1", t.Label1}, {"Edit1", t.Edit1},
                      {"RecSpeedButton", t.RecSpeedButton}, {"SpeedButton6", t.SpeedButton6},
                      {"Button1", t.Button1}, {"Button2", t.Button2}, {"Button3", t.Button3},
                      {"SpeedButton3", t.SpeedButton3}, {"EcgList2", t.EcgList2},
                      {"Label2", t.Label2}}});

  // The splash window is built from the build value alone, not the whole state. Timer1 is the one
  // control it is checked for.
  auto splash = std::make_unique<TForm9>(state.build);
  TForm9& s = *splash;
  windows.push_back({std::move(splash), {{"Timer1", s.Timer1}}});

  auto setup = std::make_unique<TSetupForm>(state);
  TSetupForm& su = *setup;
  // Only the ends of DirEdits are sampled: index 0 must be Edit2 and index 3 must be Edit5. The
  // designed names run two ahead of the array index.
  windows.push_back({std::move(setup),
                     {{"TAALGROUP", su.TAALGROUP}, {"PortGroup", su.PortGroup}, {"FILTERGROUP", su.FILTERGROUP},
                      {"ECGTYPEGROUP", su.ECGTYPEGROUP}, {"IMAGETYPEGROUP", su.IMAGETYPEGROUP},
                      {"Autolabel", su.Autolabel}, {"AdvancedLabel", su.AdvancedLabel}, {"Label6", su.Label6},
                      {"Label1", su.Label1}, {"Printerlabel", su.Printerlabel}, {"Printen", su.Printen}, {"Font", su.Font}, {"Signalkleur", su.Signalkleur},
                      {"GridKleur", su.GridKleur}, {"Signaalpen", su.Signaalpen}, {"GridPen", su.GridPen},
                      {"Button1", su.Button1}, {"RadioGroup1", su.RadioGroup1}, {"Label3", su.Label3},
                      {"Label2", su.Label2}, {"DirGroup", su.DirGroup}, {"Edit2", su.DirEdits[0]},
                      {"Edit5", su.DirEdits[3]}, {"CompDirGroup", su.CompDirGroup}, {"BIB", su.BIB},
                      {"OKBitBtn", su.OKBitBtn}, {"BitBtn2", su.BitBtn2}}});
  auto user = std::make_unique<TUserForm>(state);
  TUserForm& us = *user;
  // Edits[0] and Edits[9] are checked as Edit1 and Edit10. The entries between them are not looked
  // up.
  windows.push_back({std::move(user),
                     {{"Label1", us.Label1}, {"Label3", us.Label3}, {"UserGroup", us.UserGroup},
                      {"Edit1", us.Edits[0]}, {"Edit10", us.Edits[9]}, {"OKBitBtn", us.OKBitBtn},
                      {"BitBtn2", us.BitBtn2}}});
  auto dir = std::make_unique<TDirForm>(state);
  TDirForm& di = *dir;
  // Here Edits[0] and Edits[3] are Edit1 and Edit4, so this window's array starts at the same
  // number as its index plus one, unlike the setup window's DirEdits.
  windows.push_back({std::move(dir),
                     {{"RadioGroup1", di.RadioGroup1}, {"Edit1", di.Edits[0]}, {"Edit4", di.Edits[3]},
                      {"SpeedButton1", di.SpeedButton1}}});
  auto taal = std::make_unique<TTaalForm>(state);
  TTaalForm& ta = *taal;
  windows.push_back({std::move(taal), {{"RadioGroup1", ta.RadioGroup1}, {"SpeedButton1", ta.SpeedButton1}}});
  auto comport = std::make_unique<TComportForm>(state);
  TComportForm& co = *comport;
  // Button1 belongs to this window alone. The two windows above share only the
  // RadioGroup1/SpeedButton1 pair.
  windows.push_back({std::move(comport),
                     {{"RadioGroup1", co.RadioGroup1}, {"SpeedButton1", co.SpeedButton1}, {"Button1", co.Button1}}});
  auto printer = std::make_unique<TNewPrinterSetupForm>(state);
  TNewPrinterSetupForm& pr = *printer;
  windows.push_back({std::move(printer),
                     {{"ListBox1", pr.ListBox1}, {"Button1", pr.Button1}, {"SignaalButton", pr.SignaalButton},
                      {"Pendikte", pr.Pendikte}, {"GridButton", pr.GridButton},
                      {"GridPenButton", pr.GridPenButton}, {"RadioGroup1", pr.RadioGroup1},
                      {"SpeedButton1", pr.SpeedButton1}}});
  auto upload = std::make_unique<TPUTPRO>(state);
  TPUTPRO& up = *upload;
  // Connect, Upload and Stop are checked by those exact names, as the handlers and text tables use
  // them.
  windows.push_back({std::move(upload),
                     {{"Edit1", up.Edit1}, {"Edit5", up.Edit5}, {"Label1", up.Label1}, {"Label5", up.Label5},
                      {"eMessage", up.eMessage}, {"Connect", up.Connect}, {"Upload", up.Upload},
                      {"Stop", up.Stop}}});
  auto find = std::make_unique<TFind>(state);
  TFind& fi = *find;
  windows.push_back({std::move(find), {{"Memo1", fi.Memo1}, {"ProgressBar1", fi.ProgressBar1}}});
  auto advanced = std::make_unique<TAdvancedForm>(state);
  TAdvancedForm& ad = *advanced;
  windows.push_back({std::move(advanced),
                     {{"BaudGroup", ad.BaudGroup}, {"ParityGroup", ad.ParityGroup}, {"SpeedButton1", ad.SpeedButton1}}});
  auto preview = std::make_unique<TSetupPrForm>(state);
  TSetupPrForm& pv = *preview;
  windows.push_back({std::move(preview),
                     {{"Label1", pv.Label1}, {"PaintBox1", pv.PaintBox1}, {"BitBtn1", pv.BitBtn1}}});
  auto vergelijk = std::make_unique<TVergelijkForm>(state);
  TVergelijkForm& g = *vergelijk;
  // LeadBoxes index 0, 3 and 11 map to D1, AVR and V6. RankedColumns 0 and 5 map to ListBox6 and
  // ListBox11, six ahead of the index. Surface() must be the child named PaintBox1.
  windows.push_back({std::move(vergelijk),
                     {{"ComboBox2", g.ComboBox2}, {"StartSpeedButton", g.StartSpeedButton},
                      {"StopSpeedButton", g.StopSpeedButton}, {"BitBtn1", g.BitBtn1}, {"BitBtn2", g.BitBtn2},
                      {"CheckBox1", g.CheckBox1}, {"D1", g.LeadBoxes[0]}, {"AVR", g.LeadBoxes[3]},
                      {"V6", g.LeadBoxes[11]}, {"PCheckBox", g.PCheckBox}, {"QRSCheckBox", g.QRSCheckBox},
                      {"STCheckBox", g.STCheckBox}, {"TCheckBox", g.TCheckBox}, {"Label1", g.Label1},
                      {"Label2", g.Label2}, {"LampSpeedButton", g.LampSpeedButton},
                      {"AlertSpeedButton", g.AlertSpeedButton}, {"AlertSpeedButton1", g.AlertSpeedButton1},
                      {"ListBox6", g.RankedColumns[0]}, {"ListBox11", g.RankedColumns[5]}, {"Edit1", g.Edit1},
                      {"Memo1", g.Memo1}, {"Edit2", g.Edit2}, {"Edit5", g.Edit5}, {"Memo2", g.Memo2},
                      {"Panel2", g.Panel2}, {"SpeedButton2", g.SpeedButton2}, {"PaintBox1", g.Surface()},
                      {"Timer1", g.Timer1}, {"Timer2", g.Timer2}}});

  auto setupComp = std::make_unique<TSetupCompForm>(state);
  TSetupCompForm& sc = *setupComp;
  windows.push_back({std::move(setupComp),
                     {{"CheckBox1", sc.CheckBox1}, {"CheckBox2", sc.CheckBox2}, {"BitBtn1", sc.BitBtn1},
                      {"BitBtn2", sc.BitBtn2}}});

  auto prot = std::make_unique<TSetupProtForm>(state);
  TSetupProtForm& sp = *prot;
  // BoundEdits 0, 9 and 17 map to Edit1, Edit10 and Edit18. MainMenus[2] must be MainMenu3, so
  // both arrays run one ahead of their index.
  windows.push_back({std::move(prot),
                     {{"ListBox1", sp.ListBox1}, {"Edit19", sp.Edit19}, {"Memo1", sp.Memo1}, {"Memo2", sp.Memo2},
                      {"Label12", sp.Label12}, {"Label13", sp.Label13}, {"Edit1", sp.BoundEdits[0]},
                      {"Edit10", sp.BoundEdits[9]}, {"Edit18", sp.BoundEdits[17]},
                      {"ExecuteButton", sp.ExecuteButton}, {"ClearButton", sp.ClearButton},
                      {"MainMenu3", sp.MainMenus[2]}}});
  auto designer = std::make_unique<TDesignerForm>(state);
  TDesignerForm& de = *designer;
  // The same Edit1, Edit10 and Edit18 sampling as the protocol setup window, here through the
  // Edits array.
  windows.push_back({std::move(designer),
                     {{"ListBox1", de.ListBox1}, {"Memo1", de.Memo1}, {"Edit1", de.Edits[0]},
                      {"Edit10", de.Edits[9]}, {"Edit18", de.Edits[17]}, {"Clear", de.Clear},
                      {"SpeedButton1", de.SpeedButton1}, {"Cancel", de.Cancel}}});
  auto statistics = std::make_unique<TStatisticsForm>(state);
  TStatisticsForm& st = *statistics;
  windows.push_back({std::move(statistics),
                     {{"Label1", st.Label1}, {"ProgressBar1", st.ProgressBar1}, {"StopButton", st.StopButton},
                      {"Timer1", st.Timer1}}});
  auto calibration = std::make_unique<TNewVergelijkForm>(state);
  TNewVergelijkForm& nv = *calibration;
  // ScoreColumns 0 and 4 map to ListBox1 and ListBox5. FileListBox1 is checked beside them.
  windows.push_back({std::move(calibration),
                     {{"ComboBox2", nv.ComboBox2}, {"StartSpeedButton", nv.StartSpeedButton},
                      {"StopSpeedButton", nv.StopSpeedButton}, {"BitBtn1", nv.BitBtn1}, {"BitBtn2", nv.BitBtn2},
                      {"Panel2", nv.Panel2}, {"Edit2", nv.Edit2}, {"Edit5", nv.Edit5}, {"Memo1", nv.Memo1},
                      {"Memo2", nv.Memo2}, {"FileListBox1", nv.FileListBox1}, {"ListBox1", nv.ScoreColumns[0]},
                      {"ListBox5", nv.ScoreColumns[4]}}});
  auto pdf = std::make_unique<TPDFForm>(state);
  TPDFForm& p = *pdf;
  windows.push_back({std::move(pdf),
                     {{"Button1", p.Button1}, {"Label1", p.Label1}, {"Edit1", p.Edit1},
                      {"PasswordCheckBox", p.PasswordCheckBox}, {"PassWordEdit", p.PassWordEdit},
                      {"GridButton", p.GridButton}, {"GriddikteButton", p.GriddikteButton},
                      {"SignalColor", p.SignalColor}, {"SignaldikteButton", p.SignaldikteButton},
                      {"QuitBitBtn", p.QuitBitBtn}, {"RadioGroup1", p.RadioGroup1}, {"PaintBox1", p.PaintBox1}}});
  auto pdf1 = std::make_unique<TPDFForm1>(state);
  TPDFForm1& p1 = *pdf1;
  windows.push_back({std::move(pdf1), {{"PrintSizeCheckBox", p1.PrintSizeCheckBox}, {"Button1", p1.Button1}}});
  auto condens = std::make_unique<TPrintPDFCondens>(state);
  TPrintPDFCondens& pc = *condens;
  // Both PassWordCheckBox and PassWordEdit are spelled with a capital W here, unlike
  // PasswordCheckBox in the window above, and each window is checked under its own spelling.
  windows.push_back({std::move(condens),
                     {{"ListBox1", pc.ListBox1}, {"Vooruit", pc.Vooruit}, {"PaintBox1", pc.PaintBox1},
                      {"PrintSpeedButton", pc.PrintSpeedButton}, {"Label1", pc.Label1}, {"Edit1", pc.Edit1},
                      {"PassWordCheckBox", pc.PassWordCheckBox}, {"PassWordEdit", pc.PassWordEdit},
                      {"GridColorButton", pc.GridColorButton}, {"GridDikteButton", pc.GridDikteButton},
                      {"SignalColorButton", pc.SignalColorButton}, {"SignalDikteButton", pc.SignalDikteButton},
                      {"CancelBitBtn", pc.CancelBitBtn}, {"QuitBitBtn", pc.QuitBitBtn},
                      {"RadioGroup1", pc.RadioGroup1}}});
  auto average = std::make_unique<TPrintPDFAverage>(state);
  TPrintPDFAverage& pa = *average;
  windows.push_back({std::move(average),
                     {{"ListBox1", pa.ListBox1}, {"PrintSpeedButton", pa.PrintSpeedButton},
                      {"PassWordCheckBox", pa.PassWordCheckBox}, {"CancelBitBtn", pa.CancelBitBtn}}});
  // The temporary vector from PrintWindows lives for the whole loop. Each element is moved out,
  // and p keeps reaching the form after the move.
  for (auto& print : PrintWindows(state)) {
    TPrintProgressForm& p = *print;
    windows.push_back({std::move(print),
                       {{"Progress", p.Progress}, {"Panel1", p.Panel1}, {"Button1", p.Button1}, {"Timer1", p.Timer1}}});
  }

  // The same pattern for the two long print windows, which share five controls through
  // TLongPrintForm.
  std::vector<std::unique_ptr<TLongPrintForm>> longPrints;
  longPrints.push_back(std::make_unique<TPrintAverage>(state));
  longPrints.push_back(std::make_unique<TPrintCondens>(state));
  for (auto& print : longPrints) {
    TLongPrintForm& lp = *print;
    // Panneel and Vooruit are looked up by these exact spellings.
    windows.push_back({std::move(print),
                       {{"PrintSpeedButton", lp.PrintSpeedButton}, {"CancelBitBtn", lp.CancelBitBtn},
                        {"ListBox1", lp.ListBox1}, {"Panneel", lp.Panneel}, {"Vooruit", lp.Vooruit}}});
  }
  auto chooser = std::make_unique<TSelectionForm>(state);
  TSelectionForm& ch = *chooser;
  windows.push_back({std::move(chooser),
                     {{"Panel1", ch.Panel1}, {"Memo1", ch.Memos[0]}, {"Memo4", ch.Memos[3]}, {"BitBtn1", ch.BitBtn1},
                      {"Edit1", ch.Edit1}, {"PrinterButton", ch.PrinterButton}}});

  // Windows whose controls their own tests name.
  windows.push_back({std::make_unique<TProtocolForm>(state), {}});
  // With an empty control list the inner loop below does nothing, so these rows check only the
  // class name and objectName.
  windows.push_back({std::make_unique<TReferentieForm>(state), {}});
  windows.push_back({std::make_unique<TSetupGridForm>(state), {}});
  windows.push_back({std::make_unique<TShowValForm>(state), {}});

  // Runs after every window exists, so each lookup only searches within its own window's
  // descendants.
  for (const NamedWindow& w : windows) {
    // The meta-object name includes the namespace, for example "vantrel::TOpnameForm", and
    // section("::", -1) keeps the last part, "TOpnameForm". A subclass without its own meta-object
    // reports its base's name instead, which is what the next check catches.
    const QString className = QString::fromLatin1(w.form->metaObject()->className()).section("::", -1);
    // Tags every failure in this iteration with the window's class name.
    SCOPED_TRACE(className.toStdString());
    EXPECT_NE(className, "TForm");  // the window's own class, not the bare form
    // Windows are found by objectName, so it must equal the class name exactly.
    EXPECT_EQ(w.form->objectName(), className);
    for (const auto& [name, control] : w.controls) {
      // findChild searches all descendants, not just direct children. A missing name gives null,
      // and a name that another descendant also carries may return that other object. Either way
      // the pointers differ and the failure prints the name.
      EXPECT_EQ(w.form->findChild<QObject*>(QLatin1String(name)), control) << name;
    }
  }
}

}  // namespace
}  // namespace vantrel
