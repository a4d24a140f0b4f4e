#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "app/Commands.h"
#include "app/DataDirLock.h"
#include "engine/PrefStore.h"

namespace app {
namespace {

// A text made safe for one line of `prefs list`: backslash, control characters and DEL escaped
// C-style, everything else (UTF-8 included) unchanged.
std::string EscapeForLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the < 0x20 test;
    // the cast keeps them out of the escapes.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          // Room for backslash, x, two hex digits and the terminator: byte 0x1b becomes \x1b.
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02x", byte);
          out += hex;
        } else {
          out += c;
        }
    }
  }
  return out;
}

// Takes the whole text or fails. from_chars reads a minus but no plus, so one leading plus is
// skipped first: "+5" gives 5, while "", "+", "12x" and "2147483648" are refused, the last as out
// of range.
bool ParseInt32(const std::string& text, int& value) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && end == last && first != last;
}

// Writes by length and without escapes, so a stored text comes out byte for byte, embedded NULs
// included, plus one newline.
void WriteRaw(const std::string& text) {
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
  std::cout << '\n';
}

// `upmerge prefs get|set|list|delete`: reads and writes the save store of the data directory.
// Exit codes: 0 done, 1 key absent (get, delete), 2 bad usage or the store is unusable, 3 a write
// refused because the game is open in the data directory.
class PrefsCommand : public Command {
 public:
  explicit PrefsCommand(CLI::App& cli) {
    m_prefs = cli.add_subcommand("prefs", "Read and write the save store");
    // Exactly one subcommand must be given, so Run can test them one after another.
    m_prefs->require_subcommand(1);
    m_prefs->footer(
        "Exit codes: 0 done, 1 no value under KEY (get, delete), 2 bad usage or the store\n"
        "cannot be used, 3 set or delete refused because the game is open in the data directory\n"
        "(get and list read beside it).");

    m_get = m_prefs->add_subcommand("get", "Print the value stored under KEY (exit 1 if absent)");
    // get, set and delete share m_key; only one of them is parsed in a run, so they can't
    // overwrite each other's value.
    m_get->add_option("KEY", m_key, "Key")->required();

    m_set = m_prefs->add_subcommand("set", "Store VALUE under KEY (a text unless --int)");
    m_set->add_option("KEY", m_key, "Key")->required();
    m_set->add_option("VALUE", m_value, "Value")->required();
    m_set->add_flag("--int", m_asInt, "Store VALUE as a 32-bit integer");
    m_set->footer("Put -- before a KEY or VALUE that begins with a dash.");

    m_list = m_prefs->add_subcommand("list", "Print every key with its kind and value");
    m_list->footer(
        "One line per key: KEY, int or text, VALUE, separated by tabs; backslashes, tabs, line "
        "breaks and other control characters are escaped (\\\\, \\t, \\n, \\xNN).");

    m_delete = m_prefs->add_subcommand("delete", "Remove KEY (exit 1 if absent)");
    m_delete->add_option("KEY", m_key, "Key")->required();
  }

  bool Chosen() const override { return m_prefs->parsed(); }

  int Run(const ProgramOptions& options) override {
    int intValue = 0;
    if (m_set->parsed() && m_key.empty()) {
      // No reader asks for it, and a script with an unset variable would not notice.
      std::cerr << "upmerge: prefs set needs a key that is not empty\n";
      return 2;
    }
    if (m_set->parsed() && m_asInt && !ParseInt32(m_value, intValue)) {
      std::cerr << "upmerge: prefs set --int: \"" << m_value << "\" is not a 32-bit integer\n";
      return 2;
    }
    if (const std::string problem = DataDirProblem(options.dataDir); !problem.empty()) {
      std::cerr << "upmerge: cannot use the save store in " << options.dataDir << ": " << problem
                << "\n";
      return 2;
    }
    // Held until the command ends, so the game cannot start between the check and the write.
    DataDirLock lock;
    if (m_set->parsed() || m_delete->parsed()) {
      if (const int refused = LockForWriting(options.dataDir, lock); refused != 0) return refused;
    }
    const std::string path = engine::PrefStore::PathIn(options.dataDir);
    const bool reading = m_get->parsed() || m_list->parsed();
    // Reading never changes the directory: no store is made, nothing is repaired or moved.
    std::error_code missing;
    if (reading && !std::filesystem::exists(path, missing)) return m_get->parsed() ? Absent() : 0;
    auto store = engine::PrefStore::Open(
        path, engine::PrefStore::Durability::Normal,
        reading ? engine::PrefStore::Access::ReadOnly : engine::PrefStore::Access::ReadWrite);
    if (store->IsInMemory()) {
      // Anything written now would vanish with the process; say so instead of pretending.
      std::cerr << "upmerge: cannot use the save store at " << path << "\n";
      return 2;
    }

    if (m_get->parsed()) {
      const auto entry = store->Find(m_key);
      if (!entry) return Absent();
      WriteRaw(entry->kind == engine::PrefStore::Kind::Int ? std::to_string(entry->intValue)
                                                           : entry->textValue);
      return 0;
    }
    if (m_set->parsed()) {
      const bool ok = m_asInt ? store->SetInt(m_key, intValue) : store->SetString(m_key, m_value);
      if (!ok) {
        std::cerr << "upmerge: could not write " << m_key << ": " << TroubleOf(*store) << "\n";
        return 2;
      }
      return 0;
    }
    if (m_list->parsed()) {
      for (const auto& entry : store->List()) {
        const bool isInt = entry.kind == engine::PrefStore::Kind::Int;
        std::cout << EscapeForLine(entry.key) << '\t' << (isInt ? "int" : "text") << '\t'
                  << (isInt ? std::to_string(entry.intValue) : EscapeForLine(entry.textValue))
                  << '\n';
      }
      return 0;
    }
    if (m_delete->parsed()) {
      if (!store->HasKey(m_key)) return Absent();
      if (!store->DeleteKey(m_key)) {
        std::cerr << "upmerge: could not delete " << m_key << ": " << TroubleOf(*store) << "\n";
        return 2;
      }
      return 0;
    }
    return 2;
  }

 private:
  // Falls back to a general phrase so the message never ends in an empty reason.
  static std::string TroubleOf(const engine::PrefStore& store) {
    const std::string& reason = store.CurrentTrouble().reason;
    return reason.empty() ? "the store refused it" : reason;
  }

  // Why dataDir cannot hold a store (something else in its place, a parent that is a file), or
  // "" when it can or is not there yet.
  static std::string DataDirProblem(const std::string& dataDir) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(dataDir, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
      return ec.value() == ENOTDIR ? "a part of its path is not a directory" : "";
    }
    if (ec) return ec.message();
    if (!std::filesystem::is_directory(status)) return "it is not a directory";
    return "";
  }

  // 0 once the lock is held, else the exit status with the reason printed.
  static int LockForWriting(const std::string& dataDir, DataDirLock& lock) {
    std::error_code ec;
    // The error code keeps this call from throwing; its value isn't read, and the result of
    // Acquire decides.
    std::filesystem::create_directories(dataDir, ec);
    std::string error;
    switch (lock.Acquire(dataDir, error)) {
      case DataDirLock::Result::Held:
        return 0;
      case DataDirLock::Result::InUse:
        std::cerr << "upmerge: " << DataDirLock::InUseMessage(dataDir)
                  << "; close it to change the store\n";
        return 3;
      case DataDirLock::Result::Failed:
        // Leaves the switch for the message below, which carries the error text passed to Acquire.
        break;
    }
    std::cerr << "upmerge: cannot use the save store in " << dataDir << ": " << error << "\n";
    return 2;
  }

  int Absent() const {
    std::cerr << "upmerge: no value stored under " << m_key << "\n";
    return 1;
  }

  // The CLI::App passed to the constructor owns these subcommands; the pointers are borrowed and
  // must not be deleted.
  CLI::App* m_prefs = nullptr;
  CLI::App* m_get = nullptr;
  CLI::App* m_set = nullptr;
  CLI::App* m_list = nullptr;
  CLI::App* m_delete = nullptr;
  std::string m_key;
  std::string m_value;
  bool m_asInt = false;
};

}  // namespace

// The command must be alive while cli parses, because the options write into its fields, and cli
// must outlive the calls to Chosen and Run, which ask its subcommands what was parsed.
std::unique_ptr<Command> MakePrefsCommand(CLI::App& cli) {
  return std::make_unique<PrefsCommand>(cli);
}

}  // namespace app
