// Stored-file transforms against vectors computed outside our code:
//   file names: python3 -c "import base64;print(base64.urlsafe_b64encode(b'UserData'[::-1]))"
//   AES:  K=$(printf '%s' 'Data!Key-0001-Files-22' | openssl dgst -sha256 -hex | awk '{print $2}')
//         printf '1,Sword,2.5\r\n2,Shield,3\r\n' | openssl enc -aes-256-cbc -K $K -iv 0...0 -base64 -A
//   deflate/gzip: python3 zlib.compressobj(9, zlib.DEFLATED, -15 / 31)
//   running-key cipher: a six-line python loop of the register rule.
#include "user/util/utile_class_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/crypto/base64.h"
#include "engine/data/asset_pack.h"
#include "engine/data/assets.h"

namespace fs = std::filesystem;
using Bytes = Utile_Class_Files::Bytes;

namespace {

// The fixed texts in the tests below were computed with these values, so changing one here breaks
// them. Stored files use the key in slot 1; slot 0 is reached only through an explicit slot
// number.
BuildSettings TestSettings() {
  BuildSettings settings;
  settings.aesKey[0] = "Req!Key-000014";
  settings.aesKey[1] = "Data!Key-0001-Files-22";
  settings.desKey = 4660;
  settings.desC1 = 52845;
  settings.desC2 = 22719;
  return settings;
}

// Two digits make one byte. The condition i + 1 < size drops an odd last digit and gives an empty
// result for empty text. A pair that starts with something other than a hex digit makes stoi
// throw.
Bytes FromHex(std::string_view hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

std::string ToHex(const Bytes& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (auto b : bytes) {
    // The high half comes first: the byte 0x50 gives "5", then "0".
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

// Binary mode keeps \r\n as it is on every platform. A file that cannot be opened reads as an
// empty string, so a check against real text also shows that the file exists.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, std::string_view text) {
  // An output stream does not create folders, so they must exist first. The unnamed stream on the
  // next line closes at the end of its statement, which lets a caller read the file straight away.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A plain literal is measured up to its first zero byte, so data with zeros inside has to come in
// as a std::string or through FromHex.
Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Gives each test its own tree: data for stored and downloaded files, res for the built-in ones.
// It is emptied before the test and removed after it, so no test depends on another's files.
class FilesFolder : public ::testing::Test {
protected:
  void SetUp() override {
    // The running test's name is part of the path, so tests run side by side in separate processes
    // do not delete each other's files.
    root = fs::path(BUNKER_BINARY_DIR) / "test_files" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root);
    fs::create_directories(root / "data");
    fs::create_directories(root / "res");
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
  BuildSettings settings = TestSettings();
};

}  // namespace

TEST(Utile_Class_Files, DisguisesFileNamesAsTheStoredFilesDo) {
  // Mode 0 reverses the bytes and writes them as URL-safe Base64 without padding. Eight bytes
  // would take 12 characters with padding; here there are 11.
  EXPECT_EQ(Utile_Class_Files::Get_FileName_Encode("UserData", 0), "YXRhRHJlc1U");
  EXPECT_EQ(Utile_Class_Files::Get_FileName_Encode("patch", 0), "aGN0YXA");
  EXPECT_EQ(Utile_Class_Files::Get_FileName_Encode("abc", 0), "Y2Jh");
  // Mode 1 reverses too, but writes hex: a, b and c are 61, 62 and 63, which gives 636261.
  EXPECT_EQ(Utile_Class_Files::Get_FileName_Encode("abc", 1), "636261");
  // In mode 1 the folder is dropped, so the result equals that of plain abc. An unknown mode, as
  // in the next check, returns its input whole, folder included.
  EXPECT_EQ(Utile_Class_Files::Get_FileName_Encode("Datas/abc", 1), "636261");
  EXPECT_EQ(Utile_Class_Files::Get_FileName_Encode("Datas/abc", 7), "Datas/abc");
  EXPECT_EQ(Utile_Class_Files::GetPatchFileName(), "aGN0YXA.txt");
  // The byte lengths 8, 1, 2, 6 and 19 cover all three remainders of a division by 3, and so every
  // amount of left-out padding. Reversal is by byte, so the Korean name is not valid text in
  // between but must come back intact.
  const char* names[] = {"UserData", "x", "ab", "\xED\x95\x9C\xEA\xB8\x80", "with space.and.dots"};
  for (const char* name : names) {
    for (int mode : {0, 1}) {
      EXPECT_EQ(Utile_Class_Files::Get_FileName_Decode(Utile_Class_Files::Get_FileName_Encode(name, mode), mode), name)
          << name << " mode " << mode;
    }
  }
  // The two bad hex inputs end differently: an odd number of digits returns the text as it stands,
  // while an even number with a wrong digit gives no value.
  EXPECT_EQ(Utile_Class_Files::Get_FileName_Decode("63626", 1), "63626");  // odd length: unchanged
  EXPECT_EQ(Utile_Class_Files::Get_FileName_Decode("zz", 1), std::nullopt);
  // Five characters are one group of four and one left over. A single character holds 6 bits, too
  // few for a byte.
  EXPECT_EQ(Utile_Class_Files::Get_FileName_Decode("YXRhR", 0), std::nullopt);  // length 1 mod 4
  EXPECT_EQ(Utile_Class_Files::Get_FileName_Decode("any", 5), "any");
}

TEST(Utile_Class_Files, FullNamesKeepTheFolderAndDisguiseTheLastPart) {
  // The expected paths are absolute and normalised, as results are compared as plain text and not
  // as paths.
  const std::string folder = fs::absolute(fs::temp_directory_path()).string();
  const std::string expected = (fs::path(folder) / "YXRhRHJlc1U.sv").lexically_normal().string();
  EXPECT_EQ(Utile_Class_Files::Get_FileFullName(folder, "UserData", ".sv"), expected);
  // The dot in front of the extension is optional, and both spellings name the same file.
  EXPECT_EQ(Utile_Class_Files::Get_FileFullName(folder, "UserData", "sv"), expected);
  // An empty extension still adds its dot, so the stored name ends in one.
  EXPECT_EQ(Utile_Class_Files::Get_FileFullName(folder, "UserData", ""),
            (fs::path(folder) / "YXRhRHJlc1U.").lexically_normal().string());
  // Only the last part is disguised. The Datas folder stays readable on disk.
  EXPECT_EQ(Utile_Class_Files::Get_FileFullName(folder, "Datas/abc", "bytes"),
            (fs::path(folder) / "Datas" / "Y2Jh.bytes").lexically_normal().string());
  // For Datas this is the mode 0 name put in lower case: c2F0YUQ becomes c2f0yuq. Base64 depends
  // on letter case, so such a name cannot be decoded back.
  EXPECT_EQ(Utile_Class_Files::GetAssetFileNames(Utile_Class_AssetPos::Datas), "c2f0yuq");
  EXPECT_EQ(Utile_Class_Files::GetAssetFileNames(Utile_Class_AssetPos::Templates), "c2vszgrb");
  EXPECT_EQ(Utile_Class_Files::GetAssetFileNames(Utile_Class_AssetPos::Imgs), "c2dtsq");
  EXPECT_EQ(Utile_Class_Files::GetAssetFileNames(Utile_Class_AssetPos::Videos), "c29lzglw");
  EXPECT_EQ(Utile_Class_Files::GetAssetFileNames(Utile_Class_AssetPos::Font), "dg5vrg");
  // 9 is outside the enum and gives an empty name.
  EXPECT_EQ(Utile_Class_Files::GetAssetFileNames(static_cast<Utile_Class_AssetPos>(9)), "");
  EXPECT_EQ(Utile_Class_Files::GetAssetPath(Utile_Class_AssetPos::Snds, "ui_button", "mp3"),
            "assets/0_patchdata/snds/ui_button.mp3");
  // The ending in the name gives way to the one passed in, the subfolder is kept, and the whole
  // path is lower case.
  EXPECT_EQ(Utile_Class_Files::GetAssetPath(Utile_Class_AssetPos::Imgs, "Icon/a.jpg", "png"),
            "assets/0_patchdata/imgs/icon/a.png");
}

TEST(Utile_Class_Files, RunningKeyCipherMatchesItsRegisterRule) {
  const BuildSettings settings = TestSettings();
  const Utile_Class_Files files({}, settings);
  Bytes data = B("Bunker!");
  // The cipher works in place, so data holds the result. Decoding over the same range must restore
  // it.
  ASSERT_TRUE(files.Encode(data, data.size()));
  EXPECT_EQ(ToHex(data), "50071787dbb667");
  ASSERT_TRUE(files.Decode(data, data.size()));
  EXPECT_EQ(data, B("Bunker!"));

  Bytes part = B("Bunker!");
  files.Encode(part, 7, 3);  // only bytes 3..6 change, the register starts afresh at byte 3
  EXPECT_EQ(std::string(part.begin(), part.begin() + 3), "Bun");
  // Enciphering these four bytes alone must equal bytes 3 to 6 above. That holds only if the
  // register starts at the given offset and not at byte 0.
  Bytes tail = B("ker!");
  files.Encode(tail, 4);
  EXPECT_EQ(Bytes(part.begin() + 3, part.end()), tail);

  Bytes untouched = B("abc");
  // Start and end are both 3, an empty range: the call succeeds and changes nothing.
  EXPECT_TRUE(files.Encode(untouched, 3, 3));
  EXPECT_EQ(untouched, B("abc"));
  EXPECT_TRUE(files.Encode(untouched, 99, 0));  // the end is clamped to the array
  EXPECT_TRUE(files.Decode(untouched, 99, 0));
  EXPECT_EQ(untouched, B("abc"));
  Bytes empty;
  // An empty array or a length of 0 is refused, while the empty range above, with length 3, was
  // accepted. Callers must not treat the two alike.
  EXPECT_FALSE(files.Encode(empty, 0));
  EXPECT_FALSE(files.Encode(untouched, 0));
}

TEST(Utile_Class_Files, AesMatchesTheCommandLineWithTheKeyOfEachSlot) {
  const BuildSettings settings = TestSettings();
  const Utile_Class_Files files({}, settings);
  // These 25 bytes are padded to two 16-byte blocks, and 32 bytes make the 44 Base64 characters of
  // the stored text.
  const std::string table = "1,Sword,2.5\r\n2,Shield,3\r\n";
  const std::string stored = "v//1VxD2k5Kmv9f4ZWHapUNeUfViGZUskFHQ6i/nWWo=";
  EXPECT_EQ(files.GetFileEncodingProc(table), stored);
  EXPECT_EQ(files.EncryptByte("{\"q\":1}", 0), "MJFLtiarGEIrI4TFqIAFyg==");
  // Padding is added even to empty text: one block of 16 bytes, or 24 Base64 characters.
  EXPECT_EQ(files.EncryptByte("", 1).size(), 24u);  // one block of padding
  const auto plain = files.GetFileDecodingProc(B(stored));
  ASSERT_TRUE(plain);
  EXPECT_EQ(std::string(plain->begin(), plain->end()), table);
  EXPECT_EQ(files.DecodeStoredText(stored), table);
  // DecryptByte takes raw cipher bytes, so the Base64 has to be removed first. GetFileDecodingProc
  // above takes the stored text as it is.
  const auto request = files.DecryptByte(*engine::crypto::Base64::Decode("MJFLtiarGEIrI4TFqIAFyg=="), 0);
  ASSERT_TRUE(request);
  EXPECT_EQ(std::string(request->begin(), request->end()), "{\"q\":1}");
}

TEST(Utile_Class_Files, WrongKeyTruncatedOrDamagedFileIsAClearError) {
  const BuildSettings settings = TestSettings();
  BuildSettings other = settings;
  // Only slot 1 differs, the one stored files are read with.
  other.aesKey[1] = "Another-Key-For-Data22";
  const Utile_Class_Files files({}, settings);
  const Utile_Class_Files wrongKey({}, other);
  const std::string stored = "v//1VxD2k5Kmv9f4ZWHapUNeUfViGZUskFHQ6i/nWWo=";
  struct Case {
    const char* name;
    const Utile_Class_Files* reader;
    std::string text;
  };
  // Cutting 4 characters leaves 40, or 30 bytes, which is not a whole number of blocks. The case
  // cut at a block edge keeps exactly one block of 16 bytes, so its length is right and it must be
  // refused for its content.
  const Case cases[] = {
      {"wrong key", &wrongKey, stored},
      {"truncated text", &files, stored.substr(0, stored.size() - 4)},
      {"cut at a block edge", &files, "v//1VxD2k5Kmv9f4ZWHapQ=="},
      {"not Base64", &files, "not a stored file!"},
      {"slot 0 file read as slot 1", &files, "MJFLtiarGEIrI4TFqIAFyg=="},
      {"empty", &files, ""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(c.reader->GetFileDecodingProc(B(c.text), &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    std::string error2;
    EXPECT_FALSE(c.reader->DecodeStoredText(c.text, false, &error2)) << c.name;
    // Both ways of reading stored text must give the same message for the same damage.
    EXPECT_EQ(error, error2) << c.name;
  }
  std::string error;
  // Sixteen bytes are a whole block, so the length cannot be the reason for the refusal. There is
  // no key slot 2.
  EXPECT_FALSE(files.DecryptByte(B("0123456789abcdef"), 2, &error));
  EXPECT_EQ(error, "unknown key slot");
}

TEST(Utile_Class_Files, DecompressesFixedStreamsOfEveryFraming) {
  const std::string hello = "hello hello hello hello";
  // Turns a failed result into visible text, as reading an empty optional would be undefined.
  auto text = [](const std::optional<Bytes>& bytes) { return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>"; };
  EXPECT_EQ(text(Utile_Class_Files::Decompress(FromHex("cb48cdc9c957c8402701"))), hello);
  // This is the stream above in its zlib frame: two header bytes in front and a four-byte checksum
  // behind. The type argument tells the reader to expect the frame.
  EXPECT_EQ(text(Utile_Class_Files::Decompress(FromHex("789ccb48cdc9c957c8402701680308b1"),
                                               Utile_Class_CompressType::RFC1950)),
            hello);
  // A binary payload (not UTF-8) comes out of a gzip stream byte for byte.
  const auto binary = Utile_Class_Files::Decompress(FromHex("1f8b0800000000000203fbff8fa1e1b00600a4d3559606000000"),
                                                    Utile_Class_CompressType::RFC1951, Utile_Class_Files::COMPRESS_MODE_GZIP);
  ASSERT_TRUE(binary);
  EXPECT_EQ(ToHex(*binary), "fffe0080c328");
  // The range form reads only its range.
  const Bytes framed = FromHex("0000cb48cdc9c957c840270100");
  EXPECT_EQ(text(Utile_Class_Files::Decompress(framed, 2, 10, 0, Utile_Class_CompressType::RFC1951)), hello);
}

TEST(Utile_Class_Files, EveryCompressionModeRoundTripsAndDamageIsAnError) {
  Bytes payload;
  // A fixed formula gives the same 5000 bytes on each run, so a failure can be repeated.
  for (int i = 0; i < 5000; ++i) payload.push_back(static_cast<uint8_t>((i * 7919) ^ (i >> 3)));
  for (int mode : {0, 1, 2}) {
    const Bytes packed = Utile_Class_Files::Compress(payload, mode);
    EXPECT_FALSE(packed.empty()) << "mode " << mode;  // mode 2 keeps the bytes as they are
    const auto unpacked = Utile_Class_Files::Decompress(packed, Utile_Class_CompressType::RFC1951, mode);
    ASSERT_TRUE(unpacked) << "mode " << mode;
    EXPECT_EQ(*unpacked, payload) << "mode " << mode;
  }
  const Bytes packed = Utile_Class_Files::Compress(payload);
  std::string error;
  // Half a stream may already yield some output. The call must report an error and not hand back
  // the part it managed to read.
  EXPECT_FALSE(Utile_Class_Files::Decompress(Bytes(packed.begin(), packed.begin() + packed.size() / 2),
                                             Utile_Class_CompressType::RFC1951, 1, &error));
  EXPECT_EQ(error, "compressed data is truncated");
  EXPECT_FALSE(Utile_Class_Files::Decompress(B("\xff\xff\xff garbage"), Utile_Class_CompressType::RFC1951, 1, &error));
  // A single byte is shorter than the two-byte zlib header.
  EXPECT_FALSE(Utile_Class_Files::Decompress(B("x"), Utile_Class_CompressType::RFC1950, 1, &error));
  EXPECT_FALSE(Utile_Class_Files::Decompress(B("not gzip"), Utile_Class_CompressType::RFC1951, 0, &error));
  // With three arguments the numbers are offset and count. A count of 0 takes no bytes, yet a
  // deflate stream needs its end marker, so the result is not empty. The next line takes bytes 100
  // to 149 and gets 50 back.
  EXPECT_TRUE(Utile_Class_Files::Compress(payload, 1, 0).size() > 0);  // an empty range is an empty stream
  EXPECT_EQ(Utile_Class_Files::Decompress(Utile_Class_Files::Compress(payload, 100, 50))->size(), 50u);
}

TEST(Utile_Class_Files, TextOfBytesReplacesInvalidUtf8AndKeepsValidText) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const std::string replacement = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"plain ascii, long enough for the fast path", "plain ascii, long enough for the fast path"},
      {"\xEC\xA1\xB0\xEC\x9A\xB4 \xF0\x9F\x98\x80", "\xEC\xA1\xB0\xEC\x9A\xB4 \xF0\x9F\x98\x80"},
      {"A\xFF" "B", "A" + replacement + "B"},
      {"ok\xC0\x80", "ok" + replacement + replacement},             // overlong NUL
      {"cut \xEC\xA1", "cut " + replacement},                         // truncated sequence
      {"\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    const Bytes bytes(c.bytes.begin(), c.bytes.end());
    const std::string text = Utile_Class_Files::GetString(bytes);
    // For damaged input only the presence of a replacement character is compared, not how many
    // there are. The exact text is checked just for the valid cases.
    EXPECT_EQ(text.find(replacement) == std::string::npos, c.text.find(replacement) == std::string::npos) << c.bytes;
    if (c.text.find(replacement) == std::string::npos) {
      EXPECT_EQ(text, c.text);
    }
    // A second pass over a good result must change nothing. An invalid byte left by the first pass
    // would be replaced here and show up as a difference.
    std::string again = text;
    Utile_Class_Files::MakeValidUtf8(again);
    EXPECT_EQ(again, text);  // the result is valid UTF-8
  }
  // A surrogate half is never passed on.
  EXPECT_EQ(Utile_Class_Files::GetString(B("\xED\xA0\x80")).find("\xED\xA0"), std::string::npos);
}

TEST(Utile_Class_Files, UserNameEncodingRoundTrips) {
  const BuildSettings settings = TestSettings();
  const Utile_Class_Files files({}, settings);
  for (const char* name : {"Player1", "\xEB\xB2\x99\xEC\xBB\xA4", ""}) {
    const std::string encoded = files.Get_UserName_Encode(name);
    // The empty name is included: it too has an encoded form that is not empty.
    EXPECT_FALSE(encoded.empty()) << name;
    EXPECT_EQ(files.Get_UserName_Decode(encoded), name);
  }
}

TEST_F(FilesFolder, SaveReplacesTheFileAndReadsItBack) {
  Utile_Class_Files files((root / "data").string(), settings);
  // The folder was passed in without a final slash, and GetPath supplies it.
  EXPECT_EQ(files.GetPath().back(), '/');
  ASSERT_TRUE(files.SaveData_String("UserData", ".sv", "first").ok);
  // ".sv" and "sv" lead to the same file, so this save replaces the first and does not add a
  // second one.
  ASSERT_TRUE(files.SaveData_String("UserData", "sv", "second").ok);
  EXPECT_EQ(ReadFile(root / "data" / "YXRhRHJlc1U.sv"), "second");
  EXPECT_EQ(files.GetData_String("UserData", ".sv"), "second");
  // A save goes through a temporary file that is renamed at the end, so none may remain after
  // success.
  EXPECT_FALSE(fs::exists(root / "data" / "YXRhRHJlc1U.sv.tmp"));
  // The folder Sub does not exist yet and is made by the save. Only Deep is disguised in the
  // stored path.
  ASSERT_TRUE(files.SaveData_String("Sub/Deep", "sv", "nested").ok);
  EXPECT_EQ(ReadFile(root / "data" / "Sub" / "cGVlRA.sv"), "nested");
}

TEST_F(FilesFolder, AFailureOrKillAtAnySaveStepLeavesTheOldSaveWhole) {
  using engine::SaveHookAction;
  using engine::SaveStep;
  // Each of these steps comes before the new file has taken the old one's place. SyncDir comes
  // after the rename, has a different outcome and is tested separately below.
  const SaveStep steps[] = {SaveStep::Open, SaveStep::Write, SaveStep::Sync, SaveStep::Close, SaveStep::Rename};
  for (SaveHookAction action : {SaveHookAction::Fail, SaveHookAction::Kill}) {
    for (SaveStep step : steps) {
      Utile_Class_Files files((root / "data").string(), settings);
      // Saved again in each round before the hook is set, so every step starts from the same whole
      // file.
      ASSERT_TRUE(files.SaveData_String("UserData", "sv", "old save, whole").ok);
      // Acts at the one chosen step and lets the others continue. Both values are captured by
      // copy, so the hook does not depend on the loop variables.
      files.SetSaveHook([step, action](SaveStep now) { return now == step ? action : SaveHookAction::Continue; });
      const engine::SaveResult result = files.SaveData_String("UserData", "sv", "new save that never lands");
      EXPECT_FALSE(result.ok) << engine::SaveStepName(step);
      EXPECT_EQ(result.failed_step, step);
      // What a restart reads: the old save, never a mix.
      const Utile_Class_Files restarted((root / "data").string(), settings);
      // Read through a new object that has no hook and has saved nothing itself, so the text can
      // only come from disk.
      EXPECT_EQ(restarted.GetData_String("UserData", "sv"), "old save, whole") << engine::SaveStepName(step);
      // The next save goes through.
      files.SetSaveHook({});
      // Whatever the stopped save left in the folder must not stand in the way of the next one.
      EXPECT_TRUE(files.SaveData_String("UserData", "sv", "next").ok);
      EXPECT_EQ(restarted.GetData_String("UserData", "sv"), "next");
    }
  }
  // After the rename the new save is the one on disk even when the folder sync fails.
  Utile_Class_Files files((root / "data").string(), settings);
  files.SetSaveHook([](SaveStep now) { return now == SaveStep::SyncDir ? SaveHookAction::Fail : SaveHookAction::Continue; });
  // The result is a failure although the new text is in place. A caller must not take a failed
  // save to mean that the old text is still there; failed_step tells the cases apart.
  EXPECT_FALSE(files.SaveData_String("UserData", "sv", "renamed").ok);
  EXPECT_EQ(files.GetData_String("UserData", "sv"), "renamed");
}

TEST_F(FilesFolder, DataIsReadFromTheFolderThenThePacksThenTheBuiltInResources) {
  engine::Assets assets({root / "data", root / "res"});
  Utile_Class_Files files((root / "data").string(), settings, &assets);
  // Built-in resource only.
  WriteFile(root / "res" / "Datas" / "Y2Jh.bytes", "built-in");
  EXPECT_EQ(files.GetData_String("Datas/abc", "bytes"), "built-in");
  // The kind's common pack wins over the built-in resource; its paths drop the "Datas" folder.
  std::map<std::string, engine::AssetBytes> entries;
  const std::string inPack = "from pack";
  // Entries in a pack are stored under lower-case paths, so Y2Jh appears here as y2jh.
  entries["assets/0_patchdata/datas/y2jh.bytes"] = engine::AssetBytes(inPack.begin(), inPack.end());
  // The pack's file name is the one GetAssetFileNames gives for Datas, and it lies in the data
  // folder.
  ASSERT_TRUE(engine::AssetPack::WriteFile(root / "data" / "c2f0yuq", entries));
  EXPECT_EQ(files.GetData_String("Datas/abc", ".bytes"), "from pack");
  // With packs off the built-in resource is the fallback again.
  files.SetUseAssetBundle(false);
  EXPECT_EQ(files.GetData_String("Datas/abc", ".bytes"), "built-in");
  // Packs must be on again for the next check, or it would only show that a loose file wins over
  // the built-in one.
  files.SetUseAssetBundle(true);
  // A file in the data folder wins over both.
  WriteFile(root / "data" / "Datas" / "Y2Jh.bytes", "downloaded");
  EXPECT_EQ(files.GetData_String("Datas/abc", ".bytes"), "downloaded");
  EXPECT_EQ(files.GetData("Datas/missing", ".bytes"), std::nullopt);
  // GetData tells "not found" apart from an empty file. The string form gives empty text when
  // nothing is found.
  EXPECT_EQ(files.GetData_String("Datas/missing", ".bytes"), "");
}

TEST_F(FilesFolder, AsyncReadCallsBackOnceAfterItsSteps) {
  engine::Assets assets({root / "data", root / "res"});
  Utile_Class_Files files((root / "data").string(), settings, &assets);
  // Two full chunks and five bytes need at least three reads, which is where the lower limit on
  // the steps comes from.
  const std::string big(engine::AssetLoad::kChunkBytes * 2 + 5, 'x');
  WriteFile(root / "data" / "YXRhRHJlc1U.sv", big);
  WriteFile(root / "res" / "Y2Jh.bytes", "built-in");
  struct Expect {
    const char* name;
    const char* ext;
    std::optional<std::string> bytes;
  };
  // One name is in the data folder, one only among the resources and one nowhere. The last must
  // still call back, with no value.
  const Expect cases[] = {{"UserData", "sv", big}, {"abc", "bytes", std::string("built-in")}, {"none", "sv", std::nullopt}};
  for (const Expect& c : cases) {
    int calls = 0;
    std::optional<Bytes> got;
    // The callback writes to variables of this round, so the load must finish before the round
    // ends. The loop below sees to that.
    auto load = files.GetData_Async(c.name, c.ext, [&](std::optional<Bytes> bytes) {
      ++calls;
      got = std::move(bytes);
    });
    // Starts at 1 because the call to Step that returns true ends the loop without being counted
    // in its body.
    int steps = 1;
    while (!load->Step()) ++steps;
    // Stepping a finished load answers true again. The count checked next stays at 1, so it does
    // not call back twice.
    EXPECT_TRUE(load->Step());
    EXPECT_EQ(calls, 1) << c.name;
    if (c.bytes) {
      ASSERT_TRUE(got) << c.name;
      EXPECT_EQ(std::string(got->begin(), got->end()), *c.bytes) << c.name;
    } else {
      EXPECT_FALSE(got) << c.name;
    }
    if (std::string(c.name) == "UserData") {
      EXPECT_GE(steps, 3);  // spread over frames
    }
  }
}

TEST_F(FilesFolder, PackListSurvivesARoundTripAndADamagedListReadsAsEmpty) {
  engine::Assets assets({root / "data", root / "res"});
  Utile_Class_Files files((root / "data").string(), settings, &assets);
  EXPECT_TRUE(files.GetLocalCDNData().crcs.empty());  // no file yet: an empty list
  WriteFile(root / "data" / "Imgs" / "c2dtsq_icons", "12345");
  WriteFile(root / "data" / "c2f0yuq", "1234");
  // This is a reference to the list the object keeps, so the edits below are what SaveLocalCDNData
  // writes.
  Utile_Class_Files::patch_data& list = files.GetLocalCDNData();
  list.size = 9;
  // One entry lies in a subfolder, one at the top, one has no file on disk and one points out of
  // the data folder. The sizes 5 and 4 match the first two files.
  list.crcs = {{"Imgs", "c2dtsq_icons", 77, 5}, {"", "c2f0yuq", -1, 4}, {"", "c2ruuw", 3, 10}, {"..", "secret", 0, 4}};
  // No such file is listed or stored, so this name would show up below if the image list were
  // taken over as it stands.
  list.imgBundles = {"stale"};
  ASSERT_TRUE(files.SaveLocalCDNData().ok);
  // On disk: the enciphered JSON of exactly the record's fields.
  const auto plain = files.GetFileDecodingProc(B(ReadFile(root / "data" / "aGN0YXA.txt")));
  ASSERT_TRUE(plain);
  // Comparing the start of the text fixes the order of the fields as well as their names.
  EXPECT_TRUE(std::string(plain->begin(), plain->end()).starts_with(R"({"size":9,"crcs":[{"path":"Imgs","file":"c2dtsq_icons","crc":77,"size":5})"));

  // A second object has no list in memory yet, so it must read the file.
  Utile_Class_Files reread((root / "data").string(), settings, &assets);
  const auto& loaded = reread.GetLocalCDNData();
  EXPECT_EQ(loaded.size, 9);
  // Every entry comes back, the one with ".." included. It is CheckFile that turns that one down,
  // not the loading.
  EXPECT_EQ(loaded.crcs, list.crcs);
  EXPECT_EQ(reread.GetImgBundleDatas(), std::vector<std::string>{"c2dtsq_icons"});  // rebuilt from the files
  EXPECT_TRUE(reread.CheckFile("c2dtsq_icons"));
  EXPECT_TRUE(reread.CheckFile("c2f0yuq"));
  EXPECT_FALSE(reread.CheckFile("c2ruuw"));   // listed, not on disk
  EXPECT_FALSE(reread.CheckFile("secret"));   // a path out of the data folder is never looked at
  EXPECT_FALSE(reread.CheckFile("unlisted"));

  // The first text is not enciphered and the last is empty. The three between are enciphered
  // correctly, so they get past decryption and reach the JSON checks: a list that is a number, an
  // array at the top, and a size given as text.
  const std::string damaged[] = {"garbage", files.GetFileEncodingProc("{\"crcs\":5}"), files.GetFileEncodingProc("[1]"),
                                 files.GetFileEncodingProc("{\"crcs\":[{\"size\":\"big\"}]}"), ""};
  for (const std::string& text : damaged) {
    WriteFile(root / "data" / "aGN0YXA.txt", text);
    // A new object for each text, since a list already loaded would hide the damaged file.
    Utile_Class_Files again((root / "data").string(), settings, &assets);
    EXPECT_TRUE(again.GetLocalCDNData().crcs.empty()) << text;
    EXPECT_TRUE(again.GetImgBundleDatas().empty()) << text;
  }
}

TEST_F(FilesFolder, NeededDiskSpaceIsTheShortfall) {
  Utile_Class_Files files((root / "data").string(), settings);
  // A fixed answer replaces the real disk, so the results do not depend on the machine.
  files.SetFreeSpaceReader([] { return int64_t{1000}; });
  EXPECT_EQ(files.GetNeedDiskSpace(400), 0);
  EXPECT_EQ(files.GetNeedDiskSpace(1000), 0);
  // 1500 needed less 1000 free leaves 500. When there is enough room, as above, the answer is 0
  // and not negative.
  EXPECT_EQ(files.GetNeedDiskSpace(1500), 500);
  files.SetFreeSpaceReader([] { return int64_t{-1}; });
  // An answer of -1 goes through the same subtraction, 10 - (-1) = 11, so the result is above 0
  // and reads as too little room.
  EXPECT_EQ(files.GetNeedDiskSpace(10), 11);
  // An empty reader brings back the real query of the disk.
  files.SetFreeSpaceReader({});
  EXPECT_EQ(files.GetNeedDiskSpace(1), 0);  // this machine has a byte to spare
}
