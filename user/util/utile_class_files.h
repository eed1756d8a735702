#pragma once
// The file members of the utility class: the data folder, disguised file names, reading a data
// file from the folder, the downloaded packs or the built-in resources, saving by atomic
// replace, and the byte transforms around stored files (compression, the running-key cipher,
// AES with keys derived from the build's key texts), plus the local list of downloaded packs.
#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/routine.h"
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/crypto/bytes.h"
#include "engine/data/atomic_file.h"
#include "user/util/build_settings.h"
#include "user/util/enum_names.h"

namespace engine {
class Assets;
class AssetLoad;
}  // namespace engine

/// Kinds of assets: their folder inside packs and their common pack.
enum class Utile_Class_AssetPos : int32_t { Datas = 0, Templates = 1, Imgs = 2, Snds = 3, Videos = 4, Font = 5 };

template <>
struct EnumNames<Utile_Class_AssetPos> {
  static constexpr EnumEntry<Utile_Class_AssetPos> entries[] = {
      {Utile_Class_AssetPos::Datas, "Datas"}, {Utile_Class_AssetPos::Templates, "Templates"},
      {Utile_Class_AssetPos::Imgs, "Imgs"},   {Utile_Class_AssetPos::Snds, "Snds"},
      {Utile_Class_AssetPos::Videos, "Videos"}, {Utile_Class_AssetPos::Font, "Font"}};
};

/// Stream framing for Decompress: a zlib stream with its 2-byte header, or raw deflate.
enum class Utile_Class_CompressType : int32_t { RFC1950 = 0, RFC1951 = 1 };

template <>
struct EnumNames<Utile_Class_CompressType> {
  static constexpr EnumEntry<Utile_Class_CompressType> entries[] = {
      {Utile_Class_CompressType::RFC1950, "RFC1950"}, {Utile_Class_CompressType::RFC1951, "RFC1951"}};
};

/// The file and cipher members of Utile_Class.
struct Utile_Class_Files {
  using Bytes = engine::crypto::Bytes;
  using ByteView = engine::crypto::ByteView;
  using AssetPos = Utile_Class_AssetPos;
  using CompressType = Utile_Class_CompressType;

  /// Compression modes; COMPRESS_MODE is the one every stored file uses.
  static constexpr int32_t COMPRESS_MODE_GZIP = 0;
  static constexpr int32_t COMPRESS_MODE_DEFLATE = 1;
  static constexpr int32_t COMPRESS_MODE_ZIP = 2;
  static constexpr int32_t COMPRESS_MODE = COMPRESS_MODE_DEFLATE;
  /// File-name encodings; FILENAME_DEFAULT_MODE is the one every stored file uses.
  static constexpr int FILENAME_BASE64 = 0;
  static constexpr int FILENAME_HEXA = 1;
  static constexpr int FILENAME_DEFAULT_MODE = FILENAME_BASE64;
  /// Largest output Decompress produces (a bomb in a damaged file stops there with an error).
  static constexpr std::size_t kMaxInflatedSize = std::size_t{256} << 20;
  /// Folder of the downloaded packs' assets (lower-cased in pack paths).
  static constexpr std::string_view m_strAssetBasePath = "Assets/0_PatchData/";

  /// One downloaded file of the pack list.
  struct file_data {
    std::string path;  ///< folder relative to the data folder, may be empty
    std::string file;  ///< file name
    int64_t crc = 0;   ///< checksum
    int64_t size = 0;  ///< length in bytes
    file_data() = default;
    /// A record of all four values.
    file_data(std::string path_, std::string file_, int64_t crc_, int64_t size_)
        : path(std::move(path_)), file(std::move(file_)), crc(crc_), size(size_) {}
    friend bool operator==(const file_data&, const file_data&) = default;
  };
  /// The list of downloaded files (kept locally, and published by the pack server).
  struct patch_data {
    int64_t size = 0;                     ///< total bytes
    std::vector<file_data> crcs;          ///< the files
    std::vector<std::string> imgBundles;  ///< file names of the image packs
    friend bool operator==(const patch_data&, const patch_data&) = default;
  };

  /// Files of the data folder `dataFolder`, keys and cipher constants from `settings`, packs and
  /// built-in resources through `assets` (may be null: data folder only). `settings` and
  /// `assets` must outlive this object.
  explicit Utile_Class_Files(std::string dataFolder = {}, const BuildSettings& settings = BuildSettings::Builtin(),
                             engine::Assets* assets = nullptr);

  // --- Folder and names ------------------------------------------------------------------------
  /// Sets the data folder (created when missing); m_strPath always ends in "/".
  void SetPath(std::string dataFolder);
  /// The data folder, ending in "/".
  const std::string& GetPath() const { return m_strPath; }
  /// UTF-8 bytes of a text, without a byte-order mark.
  static Bytes GetBytes(std::string_view text);
  /// The bytes as UTF-8 text; an invalid sequence becomes U+FFFD, as the platform decoded.
  static std::string GetString(ByteView bytes);
  /// Turns `text` into valid UTF-8 in place (no copy when it already is, the usual case).
  static void MakeValidUtf8(std::string& text);
  /// The disguised file-name part of `name`: its bytes reversed, then URL-safe Base64 without
  /// padding (mode 0) or lowercase hexadecimal (mode 1); other modes return `name` unchanged.
  static std::string Get_FileName_Encode(std::string_view name, int mode);
  /// The inverse of Get_FileName_Encode for the file-name part; an odd-length hexadecimal name
  /// and unknown modes are returned unchanged; nullopt when the name does not decode.
  static std::optional<std::string> Get_FileName_Decode(std::string_view name, int mode);
  /// Get_FileFullName(m_strPath, name, extension).
  std::string Get_FileFullName(std::string_view name, std::string_view extension) const;
  /// path / directory of name / disguised file name + extension ("." put in front when missing).
  static std::string Get_FileFullName(std::string_view path, std::string_view name, std::string_view extension);
  /// The absolute path of path / directory of name / encoded file name, then `extension` as given.
  static std::string Get_FileFullName_Encode(std::string_view path, std::string_view name, std::string_view extension,
                                             int mode);

  // --- Reading and writing -----------------------------------------------------------------
  /// A data file's bytes: the data folder, then the downloaded packs, then the built-in
  /// resources; nothing when it is nowhere or cannot be read.
  std::optional<Bytes> GetData(std::string_view name, std::string_view extension) const;
  /// GetData with a size cap: a file larger than `maxBytes` in the first layer that holds it is
  /// not read; nothing is answered then and `tooLarge` (when given) says which file and its size.
  std::optional<Bytes> GetData(std::string_view name, std::string_view extension, std::uint64_t maxBytes,
                               std::string* tooLarge) const;
  /// GetData as UTF-8 text; the empty text when nothing was found.
  std::string GetData_String(std::string_view name, std::string_view extension) const;

  /// A data file read over frames (GetData_Async). Call Step once a frame until it returns true;
  /// the callback has then been called once, with the bytes or with nothing.
  class DataLoad {
  public:
    /// Reads the next part; true once finished (the callback has run).
    bool Step();
    /// Whether the load has finished.
    bool IsDone() const { return m_done; }

  private:
    friend struct Utile_Class_Files;
    std::function<void(std::optional<Bytes>)> m_callback;
    std::shared_ptr<engine::AssetLoad> m_fileLoad;  // the data-folder file, read in chunks
    std::string m_fullPath;                          // read at once when the chunked read fails
    std::optional<Bytes> m_ready;                    // found without waiting (pack or built-in)
    bool m_done = false;
  };
  /// Starts reading a data file over frames, in the order of GetData.
  std::shared_ptr<DataLoad> GetData_Async(std::string_view name, std::string_view extension,
                                          std::function<void(std::optional<Bytes>)> callback) const;
  /// A routine that steps `load` once a frame until it has finished (a component starts it, so
  /// the read stops with its owner).
  static engine::Routine RunDataLoad(std::shared_ptr<DataLoad> load);

  /// Saves `bytes` as Get_FileFullName(name, extension) by atomic replace: the old file stays
  /// whole until the new one is on disk under the same name.
  engine::SaveResult SaveData(std::string_view name, std::string_view extension, ByteView bytes) const;
  /// SaveData of the text's UTF-8 bytes.
  engine::SaveResult SaveData_String(std::string_view name, std::string_view extension, std::string_view text) const;
  /// SaveData into another folder.
  static engine::SaveResult SaveData_static(std::string_view folder, std::string_view name, std::string_view extension,
                                            ByteView bytes, const engine::SaveHook& hook = {});
  /// Test hook run before every step of a save (failure and "kill" injection).
  void SetSaveHook(engine::SaveHook hook) { m_saveHook = std::move(hook); }

  // --- Byte transforms -----------------------------------------------------------------------
  /// Compresses with COMPRESS_MODE (raw deflate).
  static Bytes Compress(ByteView bytes) { return Compress(bytes, COMPRESS_MODE); }
  /// The range [offset, offset + length) compressed (range clamped to the array).
  static Bytes Compress(ByteView bytes, std::size_t offset, std::size_t length);
  /// Compresses in `mode`: 1 raw deflate, 0 gzip, 2 stored as it is.
  static Bytes Compress(ByteView bytes, int32_t mode);
  /// Inverse of Compress in `mode`; in mode 1 a zlib stream (RFC1950) has its 2-byte header
  /// skipped. Nothing (with `error`) for a damaged stream or one inflating past kMaxInflatedSize.
  static std::optional<Bytes> Decompress(ByteView bytes, CompressType type = CompressType::RFC1951,
                                         int32_t mode = COMPRESS_MODE, std::string* error = nullptr);
  /// The range form; `outsize` is not used (the stream says how long it is).
  static std::optional<Bytes> Decompress(ByteView bytes, std::size_t offset, std::size_t length, int64_t outsize,
                                         CompressType type, int32_t mode = COMPRESS_MODE, std::string* error = nullptr);

  /// The running-key cipher over bytes[startOffset, length) in place (length clamped to the
  /// array); true when there are bytes and length > 0. Decode inverts Encode.
  bool Encode(Bytes& bytes, std::size_t length, std::size_t startOffset = 0) const;
  bool Decode(Bytes& bytes, std::size_t length, std::size_t startOffset = 0) const;
  /// The running-key cipher over a raw range (the bench and tools).
  void EncodeRange(std::uint8_t* data, std::size_t size) const;
  void DecodeRange(std::uint8_t* data, std::size_t size) const;

  /// AES-256-CBC of the text's UTF-8 bytes with the key of slot `keymode` (0 requests,
  /// 1 data files) and a zero IV, as standard Base64.
  std::string EncryptByte(std::string_view text, int keymode) const;
  /// Deciphers raw AES bytes with slot `keymode`; nothing with `error` for a wrong key,
  /// damaged or truncated data or an unknown slot.
  std::optional<Bytes> DecryptByte(ByteView bytes, int keymode, std::string* error = nullptr) const;
  /// EncryptByte(text, 1): the stored form of a data file.
  std::string GetFileEncodingProc(std::string_view text) const { return EncryptByte(text, 1); }
  /// The payload of a stored data file: UTF-8 text of Base64, deciphered with slot 1.
  std::optional<Bytes> GetFileDecodingProc(ByteView bytes, std::string* error = nullptr) const;
  /// GetFileDecodingProc straight to UTF-8 text, optionally inflating a compressed payload,
  /// with no copy beyond the two buffers it needs (the table loader's path).
  std::optional<std::string> DecodeStoredText(std::string_view stored, bool compressed = false,
                                              std::string* error = nullptr) const;
  /// Base64 of the running-key cipher over the compressed UTF-8 bytes of the name.
  std::string Get_UserName_Encode(std::string_view name) const;
  /// Inverse of Get_UserName_Encode; nothing when the text does not decode.
  std::optional<std::string> Get_UserName_Decode(std::string_view encoded) const;

  // --- Checks ----------------------------------------------------------------------------
  /// True when the pack list holds `fileName`, the file exists in the data folder and its length
  /// is the listed size.
  bool CheckFile(std::string_view fileName);
  /// Bytes still needed to store `size` bytes: size - free when free < size, else 0 (free is -1
  /// when it cannot be read).
  int64_t GetNeedDiskSpace(int64_t size) const;
  /// Replaces the free-space reading (tests); by default the data folder's file system.
  void SetFreeSpaceReader(std::function<int64_t()> reader) { m_freeSpace = std::move(reader); }

  // --- Pack list and packs (downloaded assets) ---------------------------------------------
  /// Name of the local pack list: the disguised "patch" + ".txt" (aGN0YXA.txt).
  static std::string GetPatchFileName();
  /// The data folder joined with GetPatchFileName().
  std::string GetPatchFileFullPath() const;
  /// Reads the local pack list; a missing, damaged or unreadable list gives an empty one (the
  /// next check downloads again), and the image packs are rebuilt from the file names.
  void Load_CDNLocalData();
  /// The local pack list, read first when not yet loaded.
  patch_data& GetLocalCDNData();
  /// The image pack file names of the local list, read first when not yet loaded.
  const std::vector<std::string>& GetImgBundleDatas();
  /// Writes the local pack list enciphered by atomic replace; false (logged) on failure.
  engine::SaveResult SaveLocalCDNData() const;
  /// The list as the JSON text that is enciphered.
  static std::string PatchDataToJson(const patch_data& data);
  /// Reads that JSON text; nothing for text that is not such a list.
  static std::optional<patch_data> PatchDataFromJson(std::string_view text);

  /// Common pack file name of a kind: the lower-cased mode-0 name of its source name
  /// ("Datas" -> c2f0yuq); empty for an unlisted kind.
  static std::string GetAssetFileNames(AssetPos kind);
  /// Path of an asset inside packs: lower case of "Assets/0_PatchData/<kind>/<name>.<ext>".
  static std::string GetAssetPath(AssetPos kind, std::string_view name, std::string_view extension);
  /// Switches pack use and reopens the image packs.
  void SetUseAssetBundle(bool active);
  /// Closes every pack, then opens the image packs of the local list.
  void Init_Assets();
  /// Whether packs are used.
  bool m_UseBundle = true;
  /// The bytes of an asset from the packs: the pack named after the asset, else the kind's
  /// common pack; nothing when packs are off or neither has it.
  std::optional<Bytes> GetAsset(AssetPos kind, std::string_view name, std::string_view extension) const;
  /// GetAsset with a size cap: an entry over `maxBytes` is not read (`tooLarge` says so).
  std::optional<Bytes> GetAsset(AssetPos kind, std::string_view name, std::string_view extension,
                                std::uint64_t maxBytes, std::string* tooLarge) const;

  /// The running-key constants and key texts in use.
  const BuildSettings& Settings() const { return *m_settings; }

protected:
  std::string m_strPath;
  const BuildSettings* m_settings;
  engine::Assets* m_assets;
  std::optional<patch_data> m_pLocal;

private:
  std::array<std::uint8_t, 32> m_aesKey[2]{};
  engine::SaveHook m_saveHook;
  std::function<int64_t()> m_freeSpace;
};
