// The table-file path, from the stored form to typed fields, on a 10 MB table text:
//   Whole        Base64 text -> AES-256-CBC -> UTF-8 check -> CSV lines -> typed fields
//   WholeDeflated the same with an inflate between AES and the text (a compressed file)
// and its stages alone on the same bytes, with the bare libraries:
//   Base64       EVP_DecodeBlock over the stored text
//   Aes          EVP AES-256-CBC decrypt of the cipher bytes
//   Inflate      zlib raw inflate of the compressed payload
//   Split        memchr over the plain text for line ends and commas
// and, to see where the whole path spends its time, our own parts alone:
//   OwnDecodeOnly     DecodeStoredText (Base64, AES, UTF-8 check)
//   OwnParseOnly      CSV_Result over the plain text, handed over by move as the whole path does
//   OwnTypedReadsOnly the typed readers over a parsed table
// All rates are MB/s of table text. The whole path should cost at most 1.5x the sum of its
// stages (times, not rates): no copies or allocations per field beyond what views avoid.
//   cmake --preset release && cmake --build --preset release --target bench_table_decode
//   ./build/release/bench/bench_table_decode
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "engine/crypto/aes256_cbc.h"
#include "engine/crypto/base64.h"
#include "engine/crypto/bytes.h"
#include "engine/crypto/sha256.h"
#include "user/util/csv_result.h"
#include "user/util/utile_class_files.h"

namespace {

enum class EBenchElement : int32_t { None = 0, Fire = 1, Water = 2, Wood = 3, Light = 4 };

}  // namespace

template <>
struct EnumNames<EBenchElement> {
  static constexpr EnumEntry<EBenchElement> entries[] = {{EBenchElement::None, "None"},
                                                         {EBenchElement::Fire, "Fire"},
                                                         {EBenchElement::Water, "Water"},
                                                         {EBenchElement::Wood, "Wood"},
                                                         {EBenchElement::Light, "Light"}};
};

namespace {

constexpr std::size_t kTableBytes = 10u << 20;

// A table like the game's: an index, a name (some Korean), numbers, a flag, a colour, an
// element, a quoted description with a comma and a line break, and a list of ids.
std::string MakeTable() {
  static const char* const kElements[] = {"Fire", "Water", "Wood", "Light"};
  std::string text;
  text.reserve(kTableBytes + 256);
  for (int row = 1; text.size() < kTableBytes; ++row) {
    text += std::to_string(row);
    text += row % 3 == 0 ? ",\xEC\xA1\xB0\xEC\x9A\xB4_" : ",Unit_";
    text += std::to_string(row);
    text += ',';
    text += std::to_string(row % 1000 * 7);
    text += ',';
    text += std::to_string(row % 97) + "." + std::to_string(row % 10) + "5";
    text += row % 2 ? ",TRUE," : ",0,";
    text += row % 5 ? "ff8800," : "0x00ff00,";
    text += kElements[row % 4];
    text += row % 4 == 0 ? ",\"Strikes twice, then rests\\nfor a turn\"," : ",Plain text,";
    text += std::to_string(row + 1) + "," + std::to_string(row + 2) + "\r\n";
  }
  return text;
}

engine::crypto::Bytes RawDeflate(const std::string& text) {
  return Utile_Class_Files::Compress(engine::crypto::AsBytes(text), Utile_Class_Files::COMPRESS_MODE_DEFLATE);
}

struct Fixture {
  Fixture() : files({}, BuildSettings::Builtin()) {
    text = MakeTable();
    stored = files.GetFileEncodingProc(text);
    deflated = RawDeflate(text);
    storedDeflated = files.GetFileEncodingProc(
        std::string_view(reinterpret_cast<const char*>(deflated.data()), deflated.size()));
    cipher = *engine::crypto::Base64::Decode(stored);
    key = engine::crypto::Sha256::Hash(BuildSettings::Builtin().aesKey[1]);
  }
  Utile_Class_Files files;
  std::string text;
  std::string stored;
  engine::crypto::Bytes deflated;
  std::string storedDeflated;
  engine::crypto::Bytes cipher;
  engine::crypto::Sha256::Digest key;
};

const Fixture& GetFixture() {
  static const Fixture fixture;
  return fixture;
}

// Reads every line the way a table record does; returns a checksum so nothing is optimised away.
int64_t ReadTable(CSV_Result& csv) {
  int64_t sum = 0;
  for (; csv.IS_Nextdata(); csv.next()) {
    sum += csv.Get_Int32();
    sum += static_cast<int64_t>(csv.Get_StringView().size());
    sum += csv.Get_Int32();
    sum += static_cast<int64_t>(csv.Get_Float());
    sum += csv.Get_Boolean();
    sum += static_cast<int64_t>(csv.Get_Color().g * 10);
    sum += static_cast<int64_t>(csv.Get_Enum<EBenchElement>());
    sum += static_cast<int64_t>(csv.Get_StringView().size());
    sum += csv.Get_Int32();
    sum += csv.Get_Int32();
  }
  return sum;
}

void SetRate(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(GetFixture().text.size()));
}

void Whole(benchmark::State& state) {
  const Fixture& f = GetFixture();
  for (auto _ : state) {
    auto text = f.files.DecodeStoredText(f.stored);
    CSV_Result csv(std::move(*text));
    benchmark::DoNotOptimize(ReadTable(csv));
  }
  SetRate(state);
}
BENCHMARK(Whole)->Unit(benchmark::kMillisecond);

void WholeDeflated(benchmark::State& state) {
  const Fixture& f = GetFixture();
  for (auto _ : state) {
    auto text = f.files.DecodeStoredText(f.storedDeflated, true);
    CSV_Result csv(std::move(*text));
    benchmark::DoNotOptimize(ReadTable(csv));
  }
  SetRate(state);
}
BENCHMARK(WholeDeflated)->Unit(benchmark::kMillisecond);

void StageBase64(benchmark::State& state) {
  const Fixture& f = GetFixture();
  std::string out(f.stored.size(), '\0');
  for (auto _ : state) {
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(f.stored.data()), static_cast<int>(f.stored.size()));
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}
BENCHMARK(StageBase64)->Unit(benchmark::kMillisecond);

void StageAes(benchmark::State& state) {
  const Fixture& f = GetFixture();
  std::string out(f.cipher.size() + 16, '\0');
  const unsigned char iv[16] = {};
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    int written = 0;
    int final = 0;
    EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr, f.key.data(), iv);
    EVP_DecryptUpdate(context, reinterpret_cast<unsigned char*>(out.data()), &written, f.cipher.data(),
                      static_cast<int>(f.cipher.size()));
    EVP_DecryptFinal_ex(context, reinterpret_cast<unsigned char*>(out.data()) + written, &final);
    benchmark::DoNotOptimize(written + final);
    benchmark::ClobberMemory();
  }
  EVP_CIPHER_CTX_free(context);
  SetRate(state);
}
BENCHMARK(StageAes)->Unit(benchmark::kMillisecond);

void StageInflate(benchmark::State& state) {
  const Fixture& f = GetFixture();
  std::string out(f.text.size() + 16, '\0');
  for (auto _ : state) {
    z_stream stream{};
    inflateInit2(&stream, -MAX_WBITS);
    stream.next_in = const_cast<Bytef*>(f.deflated.data());
    stream.avail_in = static_cast<uInt>(f.deflated.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    benchmark::DoNotOptimize(inflate(&stream, Z_FINISH));
    inflateEnd(&stream);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}
BENCHMARK(StageInflate)->Unit(benchmark::kMillisecond);

void StageSplit(benchmark::State& state) {
  const Fixture& f = GetFixture();
  for (auto _ : state) {
    const char* p = f.text.data();
    const char* const end = p + f.text.size();
    std::size_t fields = 0;
    while (p < end) {
      const char* lineEnd = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
      if (!lineEnd) lineEnd = end;
      for (const char* q = p; q < lineEnd;) {
        const char* comma = static_cast<const char*>(std::memchr(q, ',', static_cast<std::size_t>(lineEnd - q)));
        ++fields;
        q = comma ? comma + 1 : lineEnd;
      }
      p = lineEnd + 2;
    }
    benchmark::DoNotOptimize(fields);
  }
  SetRate(state);
}
BENCHMARK(StageSplit)->Unit(benchmark::kMillisecond);

}  // namespace


namespace {
void OwnDecodeOnly(benchmark::State& state) {
  const Fixture& f = GetFixture();
  for (auto _ : state) benchmark::DoNotOptimize(f.files.DecodeStoredText(f.stored));
  SetRate(state);
}
BENCHMARK(OwnDecodeOnly)->Unit(benchmark::kMillisecond);
void OwnParseOnly(benchmark::State& state) {
  const Fixture& f = GetFixture();
  for (auto _ : state) {
    // The whole path hands its decoded text over by move: the copy for each round is not timed.
    state.PauseTiming();
    std::string text = f.text;
    state.ResumeTiming();
    CSV_Result csv(std::move(text));
    benchmark::DoNotOptimize(csv.Get_LineSize());
  }
  SetRate(state);
}
BENCHMARK(OwnParseOnly)->Unit(benchmark::kMillisecond);
void OwnTypedReadsOnly(benchmark::State& state) {
  const Fixture& f = GetFixture();
  CSV_Result csv(f.text);
  for (auto _ : state) { csv.m_nLineOffset = 0; csv.m_nLineReadPos = 0; benchmark::DoNotOptimize(ReadTable(csv)); }
  SetRate(state);
}
BENCHMARK(OwnTypedReadsOnly)->Unit(benchmark::kMillisecond);

// Our stages one by one on the bytes of the bare library stages above (each should cost at most
// 1.2 times its bare call): OwnBase64 beside StageBase64, OwnAes beside StageAes, OwnParseOnly
// beside StageSplit; OwnUtf8Check is the check of a valid text.
void OwnBase64(benchmark::State& state) {
  const Fixture& f = GetFixture();
  engine::crypto::Bytes out(engine::crypto::Base64::MaxDecodedSize(f.stored.size()));
  for (auto _ : state) {
    std::size_t n = 0;
    benchmark::DoNotOptimize(engine::crypto::Base64::DecodeInto(f.stored, out.data(), &n));
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}
BENCHMARK(OwnBase64)->Unit(benchmark::kMillisecond);
void OwnAes(benchmark::State& state) {
  const Fixture& f = GetFixture();
  const std::uint8_t iv[16] = {};
  engine::crypto::Bytes out(f.cipher.size() + 16);
  for (auto _ : state) {
    std::size_t n = 0;
    benchmark::DoNotOptimize(engine::crypto::Aes256Cbc::DecryptInto(f.key, engine::crypto::ByteView(iv, sizeof iv),
                                                                   f.cipher, out.data(), &n));
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}
BENCHMARK(OwnAes)->Unit(benchmark::kMillisecond);
void OwnUtf8Check(benchmark::State& state) {
  std::string text = GetFixture().text;
  for (auto _ : state) {
    Utile_Class_Files::MakeValidUtf8(text);
    benchmark::DoNotOptimize(text.data());
  }
  SetRate(state);
}
BENCHMARK(OwnUtf8Check)->Unit(benchmark::kMillisecond);
}  // namespace
BENCHMARK_MAIN();
