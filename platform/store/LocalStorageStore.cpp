#ifdef __EMSCRIPTEN__
#include "platform/store/LocalStorageStore.h"

#include <emscripten.h>

#include "platform/services/Log.h"

// clang-format off
EM_JS(int, orvale_ls_available, (), {
    try {
        var s = window.localStorage;
        var k = "__orvale_probe__";
        s.setItem(k, "1");
        s.removeItem(k);
        return 1;
    } catch (e) {
        return 0;
    }
});

// Length in UTF-8 bytes of the stored value, or -1 when the key is missing.
EM_JS(int, orvale_ls_length, (const char* key), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        return v === null ? -1 : lengthBytesUTF8(v);
    } catch (e) {
        return -1;
    }
});

// Copies the value into buf (size bytes including the terminator); returns 1 on success.
EM_JS(int, orvale_ls_copy, (const char* key, char* buf, int size), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        if (v === null) return 0;
        stringToUTF8(v, buf, size);
        return 1;
    } catch (e) {
        return 0;
    }
});

// Returns 1 when stored, 0 when refused (quota exceeded, storage disabled).
EM_JS(int, orvale_ls_set, (const char* key, const char* value, int length), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value, length));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, orvale_ls_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace eng {
namespace {

std::optional<std::string> Read(const std::string& key) {
    const int n = orvale_ls_length(key.c_str());
    if (n < 0) return std::nullopt;
    std::string out(size_t(n) + 1, '\0');
    if (!orvale_ls_copy(key.c_str(), out.data(), n + 1)) return std::nullopt;
    out.resize(size_t(n));
    return out;
}

bool Write(const std::string& key, const std::optional<std::string>& value) {
    if (!value) return orvale_ls_remove(key.c_str()) == 1;
    return orvale_ls_set(key.c_str(), value->c_str(), int(value->size())) == 1;
}

}  // namespace

LocalStorageStore::LocalStorageStore(std::string prefix)
    : prefix_(std::move(prefix)), journalKey_(prefix_ + "\x01journal") {
    available_ = orvale_ls_available() == 1;
    if (!available_) {
        Log::Error("save store: the browser gives no localStorage; nothing will be saved");
        return;
    }
    ReplayJournal();
}

bool LocalStorageStore::Has(std::string_view key) const {
    return available_ && orvale_ls_length(Full(key).c_str()) >= 0;
}

std::optional<std::string> LocalStorageStore::Find(std::string_view key) const {
    if (!available_) return std::nullopt;
    return Read(Full(key));
}

bool LocalStorageStore::Apply(const std::vector<SaveBatch::Op>& ops, size_t& done) {
    for (done = 0; done < ops.size(); ++done)
        if (!Write(Full(ops[done].key), ops[done].value)) return false;
    return true;
}

void LocalStorageStore::Undo(const std::vector<SaveBatch::Op>& ops, const std::vector<std::optional<std::string>>& old,
                             size_t done) {
    for (size_t i = done; i-- > 0;) Write(Full(ops[i].key), old[i]);
}

bool LocalStorageStore::Commit(const SaveBatch& batch) {
    if (!available_) return false;
    const auto& ops = batch.Ops();
    if (ops.empty()) return true;
    if (ops.size() == 1) {
        // A single setItem either happens or not.
        if (Write(Full(ops[0].key), ops[0].value)) return true;
        Log::Error("save store: writing \"" + ops[0].key + "\" was refused by the browser (storage full?)");
        return false;
    }
    std::vector<std::optional<std::string>> old;
    old.reserve(ops.size());
    SaveRecord::Json journal = SaveRecord::Json::array();
    for (const auto& op : ops) {
        old.push_back(Read(Full(op.key)));
        journal.push_back(op.value ? SaveRecord::Json::array({op.key, *op.value}) : SaveRecord::Json::array({op.key}));
    }
    const std::string text = journal.dump(-1, ' ', false, SaveRecord::Json::error_handler_t::replace);
    if (!Write(journalKey_, text)) {
        Log::Error("save store: the save was refused by the browser (storage full?); nothing was changed");
        return false;
    }
    size_t done = 0;
    if (!Apply(ops, done)) {
        // Free the journal's room first, then put back what was there before.
        Write(journalKey_, std::nullopt);
        Undo(ops, old, done);
        Log::Error("save store: writing \"" + ops[done].key +
                   "\" was refused by the browser (storage full?); the save was undone");
        return false;
    }
    Write(journalKey_, std::nullopt);
    return true;
}

void LocalStorageStore::ReplayJournal() {
    const auto text = Read(journalKey_);
    if (!text) return;
    const auto journal = SaveRecord::Json::parse(*text, nullptr, false);
    std::vector<SaveBatch::Op> ops;
    bool ok = journal.is_array();
    if (ok) {
        for (const auto& e : journal) {
            if (!e.is_array() || e.empty() || e.size() > 2 || !e[0].is_string() ||
                (e.size() == 2 && !e[1].is_string())) {
                ok = false;
                break;
            }
            ops.push_back({e[0].get<std::string>(),
                           e.size() == 2 ? std::optional<std::string>(e[1].get<std::string>()) : std::nullopt});
        }
    }
    size_t done = 0;
    if (!ok) {
        Log::Error("save store: an unfinished save could not be read; it is dropped and the earlier data kept");
    } else if (!Apply(ops, done)) {
        Log::Error("save store: an unfinished save could not be completed; the journal is kept for the next start");
        return;
    } else {
        Log::Info("save store: completed a save that was cut off");
    }
    Write(journalKey_, std::nullopt);
}

}  // namespace eng
#endif
