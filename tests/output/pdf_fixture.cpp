/*
 * Loads the synthetic ECG into the fixture's lead buffers, derives the other leads from them, and
 * stores the given reference points.
 */
#include "tests/output/pdf_fixture.h"

#include "core/ecg_record_format.h"
#include "core/recording_loader.h"

namespace vantrel::testing {

void PdfFixture::KnownRecord(const std::array<int32_t, 6>& refPoints) {
  // Being static, the ECG is generated once and then shared by every test that calls this.
  static const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg();
  ChannelsToLeadBuffers(ecg.channels, state.LeadBuffers);
  for (LeadSamples& lead : state.LeadBuffers) lead[3000] = lead[2999];
  DeriveLeads(state.LeadBuffers, LeadIIIFallback::PreviousSample);
  state.CurrentRefPoints = refPoints;
}

}  // namespace vantrel::testing
