// Feeds random samples and reference points to the wave measurements: every
// read must stay inside the lead whatever the points are.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "analysis/measurements.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vantrel;
  // 7 reference points (int32), then samples repeated over every lead.
  std::array<int32_t, 7> points{1, 1, 1, 1, 1, 1, 1};
  // Input shorter than 28 bytes fills only the leading points; the others stay 1.
  const size_t pointBytes = std::min(size, sizeof(points));
  std::memcpy(points.data(), data, pointBytes);
  data += pointBytes;
  size -= pointBytes;

  auto leads = std::make_unique<LeadBufferSet>();
  for (int lead = 0; lead < kLeadCount; ++lead) {
    for (int i = 0; i < kLeadSamples; ++i) {
      // Lead and sample map to a byte offset, and the two moduli keep both reads inside the input:
      // with size 10 and at 30, the reads are data[30 % 9 = 3] and data[31 % 10 = 1]. Under 2
      // bytes every sample is 2048, which also keeps both moduli off zero.
      const size_t at = (static_cast<size_t>(lead) * 7 + static_cast<size_t>(i)) * 2;
      (*leads)[lead][i] = size >= 2 ? static_cast<uint16_t>(data[at % (size - 1)] |
                                                            (data[(at + 1) % size] << 8))
                                    : 2048;
    }
  }
  RefPointSet current{};
  // Only the first six points form the reference set; DoublePeakV1V2 also gets all seven.
  std::copy_n(points.begin(), 6, current.begin());
  const LeadMeasurementTable table = MeasureLeads(*leads, current);
  int sink = table[0][0];
  for (int kind = 0; kind <= 6; ++kind) sink += StLevel((*leads)[kLeadV5], current, kind);
  sink += THalfAmplitude((*leads)[kLeadII], current);
  sink += DoublePeakV1V2(*leads, current, points);
  // Every axis measurement runs under both builds.
  for (Build build : {Build::Vantrel32, Build::Vantrel32N}) {
    for (int kind = 0; kind <= 6; ++kind) {
      sink += AxisAmplitude(*leads, kind, current[0], current[5], build);
    }
    sink += static_cast<int>(FrontalAxis(*leads, current[2], current[3], build));
  }
  // A volatile store keeps the results from being optimised away.
  volatile int keep = sink;
  (void)keep;
  return 0;
}
