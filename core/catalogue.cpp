#include "core/catalogue.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar {

namespace {

using H = Handler;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string WithoutBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

Catalogue::Catalogue(const std::vector<MenuRow>& rows) {
  std::vector<int> open;  // the enclosing group per depth
  for (const MenuRow& r : rows) {
    MenuEntry e;
    e.kind = r.kind;
    e.caption = r.caption;
    e.tag = r.tag;
    e.handler = r.handler;
    e.enabled = (r.flags & kDisabled) == 0;
    e.visible = (r.flags & kHidden) == 0;
    e.depth = r.depth;
    e.record = r.record;
    open.resize(static_cast<size_t>(r.depth));
    e.parent = r.depth == 0 ? -1 : open.back();
    entries_.push_back(std::move(e));
    if (r.kind == EntryKind::Group) open.push_back(static_cast<int>(entries_.size()) - 1);
  }
}

namespace {
std::unique_ptr<Catalogue>& Current() {
  static std::unique_ptr<Catalogue> current;
  return current;
}
}  // namespace

void SetDeviceMenu(std::vector<MenuRow> rows) { Current().reset(new Catalogue(rows)); }

const Catalogue& Catalogue::Get() {
  if (!Current()) SetDeviceMenu({});
  return *Current();
}

std::vector<int> Catalogue::Children(int parent) const {
  std::vector<int> out;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].parent == parent) out.push_back(static_cast<int>(i));
  return out;
}

int Catalogue::TopLevel(std::string_view caption) const {
  const std::string want = Lower(Trim(caption));
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].parent == -1 && Lower(Trim(entries_[i].caption)) == want) return static_cast<int>(i);
  return -1;
}

std::string Catalogue::Path(int index, bool shown) const {
  std::string path;
  for (int i = index; i >= 0; i = At(i).parent) {
    const std::string part(Trim(shown ? std::string_view(T(At(i).caption.c_str())) : std::string_view(At(i).caption)));
    path = path.empty() ? part : part + "/" + path;
  }
  return path;
}

bool Catalogue::Reachable(int index) const {
  for (int i = index; i >= 0; i = At(i).parent)
    if (!At(i).enabled || !At(i).visible) return false;
  return true;
}

bool Catalogue::Hidden(int index) const {
  bool hidden = false;
  for (int i = index; i >= 0; i = At(i).parent) {
    if (!At(i).enabled) return false;
    hidden = hidden || !At(i).visible;
  }
  return hidden;
}

int Catalogue::LeafCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const MenuEntry& e) { return e.IsLeaf(); }));
}

int Catalogue::LeafCountUnder(int group) const {
  int n = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].IsLeaf()) continue;
    for (int p = entries_[i].parent; p >= 0; p = At(p).parent)
      if (p == group) {
        ++n;
        break;
      }
  }
  return n;
}

int Catalogue::ChildlessCount() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const MenuEntry& e) { return e.kind != EntryKind::Group; }));
}

LeafLookup Catalogue::Find(std::string_view name) const {
  LeafLookup result;
  // The name matches a leaf when it equals the leaf's caption or a tail of its
  // path that starts at a group boundary; captions hold "/" themselves, so the
  // tails are built from the path rather than split from the name. The path
  // as the window's menu shows it in the language of the messages is taken
  // as well as the menu's own.
  auto matches = [&](auto normalise) {
    const std::string want = normalise(Trim(name));
    std::vector<int> hits;
    if (want.empty()) return hits;
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (!entries_[i].IsLeaf()) continue;
      std::string tail, shownTail;
      for (int p = static_cast<int>(i); p >= 0; p = At(p).parent) {
        const std::string part = normalise(Trim(At(p).caption));
        const std::string shown = normalise(Trim(T(At(p).caption.c_str())));
        tail = tail.empty() ? part : part + "/" + tail;
        shownTail = shownTail.empty() ? shown : shown + "/" + shownTail;
        if (tail == want || shownTail == want) {
          hits.push_back(static_cast<int>(i));
          break;
        }
      }
    }
    return hits;
  };
  std::vector<int> hits = matches([](std::string_view s) { return Lower(s); });
  if (hits.empty()) hits = matches([](std::string_view s) { return WithoutBlanks(s); });
  if (hits.size() == 1) {
    result.index = hits.front();
    return result;
  }
  if (hits.empty()) {
    const std::string want = Lower(Trim(name));
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].IsLeaf() && !want.empty() && Lower(entries_[i].caption).find(want) != std::string::npos)
        hits.push_back(static_cast<int>(i));
  }
  result.candidates = std::move(hits);
  return result;
}

const MenuEntry* Catalogue::FindByHandlerTag(Handler h, int32_t tag) const {
  if (h == Handler::None) return nullptr;
  for (const MenuEntry& e : entries_)
    if (e.IsLeaf() && e.handler == h && e.tag == tag) return &e;
  return nullptr;
}

std::vector<DeviceListing> Catalogue::Search(std::string_view text) const {
  std::vector<DeviceListing> out;
  const std::string want = Lower(Trim(text));
  for (size_t i = 0; i < entries_.size(); ++i) {
    const MenuEntry& e = entries_[i];
    const int index = static_cast<int>(i);
    if (!e.IsLeaf() || e.Inert() || !Reachable(index)) continue;
    if (!want.empty() && Lower(e.caption).find(want) == std::string::npos) continue;
    out.push_back({index, Path(index), e.caption, e.tag, std::string(HandlerName(e.handler))});
  }
  return out;
}

MenuItem Catalogue::Item(int index) const {
  const MenuEntry& e = At(index);
  return {e.caption, e.tag, Path(index), e.record};
}

std::string_view HandlerName(Handler h) {
  switch (h) {
    case H::None: return "";
    case H::M27C: return "M27C_Click";
    case H::M27: return "M27_Click";
    case H::M27E: return "M27E_Click";
    case H::MX26C: return "MX26C10001Click";
    case H::SST37VF: return "SST37VF_Click";
    case H::M28C: return "M28C_Click";
    case H::AT28Cxxx: return "AT28Cxxx_Click";
    case H::M28F: return "M28F_Click";
    case H::SST28xF040: return "SST28xF040A1Click";
    case H::MX28F: return "MX28F20001Click";
    case H::i28Fx00: return "i28Fx00_Click";
    case H::M29F: return "M29F_Click";
    case H::AT49F00x: return "AT49F00x_Click";
    case H::Am29Fx00: return "Am29Fx00_Click";
    case H::AT29C: return "AT29C_Click";
    case H::muMCS51: return "muMCS51_Click";
    case H::AT89Cx051: return "AT89Cx051_Click";
    case H::D8748: return "D8748_Click";
    case H::AVR: return "AVR_Click";
    case H::SRAM: return "SRAM_Click";
    case H::DS12XX: return "DS12XX_Click";
    case H::N82802AB: return "N82802AB_Click";
    case H::SST49LF002: return "SST49LF002_Click";
    case H::EN29F002T: return "EN29F002T_Click";
    case H::M12C: return "M12C_Click";
    case H::PIC18F: return "PIC18F_Click";
    case H::M24C: return "M24C_Click";
    case H::M93C: return "M93C_Click";
    case H::M25C: return "M25C_Click";
    case H::CAT64LC10: return "CAT64LC10_Click";
    case H::MBM29LV160: return "MBM29LV160Click";
    case H::N28F4001: return "N28F4001Click";
    case H::i28F800C3B: return "i28F800C3B1Click";
    case H::Count: break;
  }
  return "";
}

bool ChooseLeaf(Session& s, int index, bool withHidden) {
  const Catalogue& c = Catalogue::Get();
  if (index < 0 || static_cast<size_t>(index) >= c.Entries().size()) return false;
  const MenuEntry& e = c.At(index);
  if (!e.IsLeaf() || e.Inert() || !(c.Reachable(index) || (withHidden && c.Hidden(index)))) return false;
  if (!HandlerFunction(e.handler)) {
    // The menu lists families this build cannot drive yet: say so rather
    // than leave the previous chip silently selected.
    if (!s.OperationRunning)
      Message(s, Format(T("Ta rodzina układów nie jest jeszcze obsługiwana: %s  "), c.Path(index).c_str()), kError);
    return false;
  }
  return Select(s, e.handler, c.Item(index));
}

}  // namespace tilvar
