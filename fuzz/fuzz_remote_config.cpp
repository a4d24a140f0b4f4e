// The remote configuration document from a server or a file: reading it must never crash, a
// document that reads must store and read back the same, and the apply pass on what it holds
// (and on the raw input as every key's text) must give each key either its value or a warning,
// leaving every number inside what its key accepts.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ads/RemoteDocument.h"
#include "ads/RemoteValues.h"
#include "engine/Log.h"

namespace {

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

void ApplyAndCheck(const RemoteValues::Reader& read) {
  RemoteValues values;
  const RemoteValues::ApplyReport report = values.Apply(read);
  size_t delivered = 0;
  for (const RemoteValues::Key& key : RemoteValues::Keys())
    delivered += read(key.name) ? 1 : 0;
  Check(report.applied.size() + report.bad.size() == delivered);
  Check(values.startEliminationFrom >= 2 && values.rewardAmount >= 0 && values.adBreakTimer >= 1);
  for (int32_t price : values.powerUpPrices)
    Check(price >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetPrintLevel(engine::Log::Level::Error);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::string why;
  const std::optional<RemoteDocument::Values> document = RemoteDocument::Parse(text, why);
  if (document) {
    Check(document->size() <= RemoteDocument::kMaxKeys);
    std::string again;
    const auto reread = RemoteDocument::Parse(RemoteDocument::ToText(*document), again);
    Check(reread && *reread == *document);
    ApplyAndCheck([&](std::string_view key) -> std::optional<std::string> {
      if (const auto it = document->find(std::string(key)); it != document->end())
        return it->second;
      return std::nullopt;
    });
  } else {
    Check(!why.empty());
  }
  ApplyAndCheck([&](std::string_view) { return std::optional<std::string>(std::string(text)); });
  return 0;
}
