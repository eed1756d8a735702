// Fuzzes the stored-file decoders: Base64 text, AES, inflate in every framing, disguised names,
// the pack list and encoded user names. Bad input must give an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "user/util/utile_class_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Utile_Class_Files files;  // built-in settings, no folder
  const Utile_Class_Files::ByteView bytes(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  volatile std::size_t sink = 0;
  if (const auto plain = files.GetFileDecodingProc(bytes, &error)) sink = sink + plain->size();
  if (const auto table = files.DecodeStoredText(text, false, &error)) sink = sink + table->size();
  if (const auto table = files.DecodeStoredText(text, true, &error)) sink = sink + table->size();
  for (int mode = 0; mode <= 2; ++mode) {
    for (auto type : {Utile_Class_CompressType::RFC1950, Utile_Class_CompressType::RFC1951}) {
      if (const auto inflated = Utile_Class_Files::Decompress(bytes, type, mode, &error)) sink = sink + inflated->size();
    }
  }
  for (int mode = 0; mode <= 2; ++mode) {
    if (const auto name = Utile_Class_Files::Get_FileName_Decode(text, mode)) sink = sink + name->size();
  }
  if (const auto list = Utile_Class_Files::PatchDataFromJson(text)) sink = sink + list->crcs.size();
  if (const auto name = files.Get_UserName_Decode(text)) sink = sink + name->size();
  Utile_Class_Files::Bytes copy(bytes.begin(), bytes.end());
  files.Decode(copy, copy.size(), size > 0 ? data[0] % 8 : 0);
  sink = sink + Utile_Class_Files::GetString(copy).size();
  (void)sink;
  return 0;
}
