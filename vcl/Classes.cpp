/*
 * Registers class descriptions by name, answers questions about their properties and methods, and
 * manages the lifetimes of components and collection items. A class's StaticClass builds its
 * description once and registers it; lookups then climb the Parent links. A component goes in two
 * stages: it first tells its subscribers and its owner's tree while it is still whole, then its
 * destructor frees what it owns and drops the remaining links. The owner's list, its name index
 * and the component's owner_ change together, and a collection's items_ and an item's collection_
 * are paired in the same way. These links are raw pointers, so both ends must be updated together.
 */
#include "vcl/Classes.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>

// ---------------------------------------------------------------------------
// Class information and the registry.

namespace {

// Orders names without regard to case, so "tmenu" finds "TMenu". is_transparent lets find take a
// string_view without building a std::string.
struct TextLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    // The casts matter: std::tolower is undefined for a negative char other than EOF.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  }
};

// A static inside the function is built on first use, so classes registering during program start
// find a ready map whatever order the source files initialise in.
std::map<std::string, const TClassInfo*, TextLess>& ClassRegistry() {
  static std::map<std::string, const TClassInfo*, TextLess> registry;
  return registry;
}

}  // namespace

int TEnumInfo::Ordinal(std::string_view name) const {
  for (size_t i = 0; i < Names.size(); ++i)
    if (SameText(Names[i], name)) return static_cast<int>(i);
  return -1;
}

// A property with a default of 0, such as Tag, is skipped at 0 and saved at 5. An ordinal property
// without a default is saved whatever its value, provided it has a getter.
bool TPropInfo::IsStored(const TObject& Instance) const {
  if (Stored && !Stored(Instance)) return false;
  // Values without a declared default are saved when they hold something, as
  // the library does; a value that cannot be read cannot be saved.
  switch (Kind) {
    case pkInteger:
    case pkBool:
    case pkEnum:
    case pkSet:
    case pkColor:
    case pkCharset: return GetOrd && (!Default || GetOrd(Instance) != *Default);
    case pkString: return GetStr && !GetStr(Instance).empty();
    case pkStrings: return GetStrings && !GetStrings(Instance).empty();
    case pkBinary: return GetBinary && !GetBinary(Instance).empty();
    case pkComponent: return GetRef && GetRef(Instance) != nullptr;
    case pkEvent: return GetMethod && GetMethod(Instance).Assigned();
    case pkObject:
    case pkCollection: return GetObject && GetObject(Instance) != nullptr;
  }
  return false;
}

// Compares addresses, not names, which works because StaticClass returns the same object each
// time. A class counts as inheriting from itself.
bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
  for (const TClassInfo* info = this; info; info = info->Parent)
    if (info == &other) return true;
  return false;
}

// Recursion puts the base properties first. With a base declaring A, B and a derived class
// declaring B, C, the result is A, the derived B, C. The pointers refer into the Props vectors, so
// those must not change while the result is in use.
std::vector<const TPropInfo*> TClassInfo::AllProps() const {
  std::vector<const TPropInfo*> props = Parent ? Parent->AllProps() : std::vector<const TPropInfo*>();
  for (const TPropInfo& own : Props) {
    // A class that declares a base's property again (to change its default) keeps the base's position.
    auto same = std::find_if(props.begin(), props.end(), [&](const TPropInfo* p) { return SameText(p->Name, own.Name); });
    if (same != props.end())
      *same = &own;
    else
      props.push_back(&own);
  }
  return props;
}

// The search starts at the most derived class, so a redeclared property hides the base's, in
// agreement with AllProps.
const TPropInfo* TClassInfo::FindProp(std::string_view name) const {
  for (const TClassInfo* info = this; info; info = info->Parent)
    for (const TPropInfo& prop : info->Props)
      if (SameText(prop.Name, name)) return &prop;
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const {
  for (const TClassInfo* info = this; info; info = info->Parent)
    for (const TMethodInfo& method : info->Methods)
      if (SameText(method.Name, name)) return &method;
  return nullptr;
}

// Stores the address, so info must live as long as the registry is used. Registering a name again,
// even in other letter case, replaces the earlier pointer.
void RegisterClass(const TClassInfo& info) { ClassRegistry()[info.Name] = &info; }

const TClassInfo* FindClass(std::string_view name) {
  const auto& registry = ClassRegistry();
  auto found = registry.find(name);
  return found == registry.end() ? nullptr : found->second;
}

// ---------------------------------------------------------------------------
// TObject and TPersistent.

const TClassInfo& TObject::StaticClass() {
  // Written out by hand because TClassBuilder needs a base class to take Parent from, and the root
  // has none.
  static const TClassInfo info = [] {
    TClassInfo result;
    result.Name = "TObject";
    return result;
  }();
  static const bool registered = (RegisterClass(info), true);
  (void)registered;
  return info;
}

void TObject::Free() {
  // Must come before delete: once the destructors run, virtual calls no longer reach the derived
  // overrides.
  BeforeDestruction();
  delete this;
}

VCL_IMPLEMENT_CLASS(TPersistent, TClassBuilder<TPersistent, TObject>("TPersistent").Build())

void TPersistent::Assign(TPersistent* Source) {
  // AssignError does not return, so Source is not null on the next line.
  if (!Source) AssignError(nullptr);
  Source->AssignTo(this);
}

// Assign has handed the work to the source, which does not know how to copy itself either. Dest
// raises the error so that the message names both classes the right way round.
void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* Source) const {
  throw EConvertError(Format(SAssignError, {Source ? Source->ClassName() : "nil", ClassName()}));
}

// ---------------------------------------------------------------------------
// TComponent.

VCL_IMPLEMENT_CLASS(TComponent,
                    TClassBuilder<TComponent, TPersistent>("TComponent")
                        .Integer("Tag", &TComponent::Tag, &TComponent::SetTag, 0)
                        .Build())

VCL_IMPLEMENT_CLASS(TDataModule, TClassBuilder<TDataModule, TComponent>("TDataModule").Build())

TComponent::TComponent(TComponent* AOwner) {
  // Runs while the object is still only a TComponent: those who receive opInsert cannot yet see
  // its derived class, and its name is still empty.
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  state_ |= csDestroying;
  // A component deleted without Free still leaves its owner and subscribers, so
  // that none of them keeps a pointer to it.
  SendRemovalNotices();
  DestroyComponents();
  // The owner is normally gone by now. This and the next line catch an owner or a subscription
  // acquired after the notices were sent.
  if (owner_) owner_->Remove(this);
  for (TComponent* subscriber : free_notifies_) std::erase(subscriber->free_notifies_, this);
}

void TComponent::BeforeDestruction() {
  state_ |= csDestroying;
  SendRemovalNotices();
}

void TComponent::SendRemovalNotices() {
  if (notices_sent_) return;
  // Set before sending, so a receiver that triggers this again does not cause a second round.
  notices_sent_ = true;
  // Goes first because IsNotifiedThroughOwner needs owner_, which RemoveComponent clears.
  SendFreeNotifications();
  if (owner_) owner_->RemoveComponent(this);
}

// Climbs from the subscriber through its owners. Reaching this component's owner, or being that
// owner, means the notice passed down by RemoveComponent will arrive there.
bool TComponent::IsNotifiedThroughOwner(const TComponent* subscriber) const {
  if (!owner_) return false;
  for (const TComponent* c = subscriber; c; c = c->owner_)
    if (c == owner_) return true;
  return false;
}

void TComponent::SendFreeNotifications() {
  // The list is read afresh on each turn because a subscriber may change it during its notice.
  // Each turn removes at least one link, so the loop ends.
  while (!free_notifies_.empty()) {
    TComponent* subscriber = free_notifies_.back();
    // Subscribers inside the owner's tree hear of the removal from the owner; telling them here too would repeat it.
    if (!IsNotifiedThroughOwner(subscriber)) subscriber->Notification(this, opRemove);
    // The link goes even when an override did not run the base notification.
    RemoveFreeNotification(subscriber);
  }
}

void TComponent::DestroyComponents() {
  // Owned components go without notices to their siblings: they are all going.
  while (!components_.empty()) {
    TComponent* component = components_.back();
    // Detaching first clears owner_, so Free sends nothing through this owner. A sibling that
    // subscribed with FreeNotification is still told directly.
    Remove(component);
    component->Free();
  }
}

void TComponent::SetName(const std::string& value) {
  if (value == name_) return;
  if (!value.empty() && !IsValidIdent(value)) throw EComponentError(Format(SInvalidName, {value}));
  if (owner_ && !value.empty()) {
    const TComponent* other = owner_->FindComponent(value);
    // The lookup ignores case, so changing "button" to "Button" finds this same component, which
    // is allowed.
    if (other && other != this) throw EComponentError(Format(SDuplicateName, {value}));
  }
  // The index key comes from name_, so the old entry must go before the name changes and the new
  // one be added after. The checks above come first, so a refused name changes nothing.
  if (owner_) owner_->Unlist(this);
  name_ = value;
  if (owner_) owner_->List(this);
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) throw EListError(Format(SListIndexError, {std::to_string(index)}));
  return components_[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
  if (!owner_) return -1;
  const auto& siblings = owner_->components_;
  auto found = std::find(siblings.begin(), siblings.end(), this);
  return found == siblings.end() ? -1 : static_cast<int>(found - siblings.begin());
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  const auto found = names_.find(LowerCase(name));
  return found == names_.end() ? nullptr : found->second;
}

void TComponent::List(TComponent* AComponent) {
  if (!AComponent->name_.empty()) names_.emplace(LowerCase(AComponent->name_), AComponent);
}

void TComponent::Unlist(TComponent* AComponent) {
  if (AComponent->name_.empty()) return;
  const auto found = names_.find(LowerCase(AComponent->name_));
  // Compares the pointer as well, so that an entry belonging to another component is left alone.
  if (found != names_.end() && found->second == AComponent) names_.erase(found);
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->owner_ == this) return;
  // Refuses cycles: if A owns B, B cannot take A in. The walk starts at this component, so it
  // cannot own itself either.
  for (const TComponent* c = this; c; c = c->owner_)
    if (c == AComponent) throw EComponentError("A component cannot own itself or its owner");
  // Checked before the old owner lets go, so a name clash leaves the component where it was.
  if (FindComponent(AComponent->name_)) throw EComponentError(Format(SDuplicateName, {AComponent->name_}));
  if (AComponent->owner_) AComponent->owner_->RemoveComponent(AComponent);
  Insert(AComponent);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->owner_ != this) return;
  // Sent while AComponent is still listed, so it receives its own removal notice as well.
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  components_.push_back(AComponent);
  List(AComponent);
  AComponent->owner_ = this;
}

void TComponent::Remove(TComponent* AComponent) {
  // Searched from the end: an owner destroying its components takes the last first.
  auto found = std::find(components_.rbegin(), components_.rend(), AComponent);
  // A reverse iterator's base() points one element past the one it denotes, hence the extra step.
  // For the last of three, next(found).base() is index 2.
  if (found != components_.rend()) components_.erase(std::next(found).base());
  Unlist(AComponent);
  AComponent->owner_ = nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (std::find(free_notifies_.begin(), free_notifies_.end(), AComponent) == free_notifies_.end())
    free_notifies_.push_back(AComponent);
  // The link is kept on both sides, so whichever component goes first can erase it from the other.
  // It also means each is told of the other's removal.
  auto& theirs = AComponent->free_notifies_;
  if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  std::erase(free_notifies_, AComponent);
  std::erase(AComponent->free_notifies_, this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // A receiver may free or add components while the notice travels; the index follows the list.
  int i = ComponentCount() - 1;
  while (i >= 0) {
    components_[static_cast<size_t>(i)]->Notification(AComponent, Operation);
    // With five components, if the one at index 4 frees itself and its neighbour at 3, three
    // remain and the next index is min(3, 2) = 2. Components appended meanwhile are not visited.
    i = std::min(i - 1, ComponentCount() - 1);
  }
}

void TComponent::SetLoading(bool loading) {
  if (loading)
    state_ |= csLoading;
  else
    state_ &= ~static_cast<unsigned>(csLoading);
}

void TComponent::Loaded() { SetLoading(false); }

void TComponent::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  if (Root != this) return;
  // Works on a copy so that Proc can change the owner's list without upsetting the loop;
  // components it adds are not visited.
  const std::vector<TComponent*> owned = components_;
  for (TComponent* component : owned)
    if (!component->HasParent()) Proc(component);
}

// ---------------------------------------------------------------------------
// Collections.

VCL_IMPLEMENT_CLASS(TCollectionItem, TClassBuilder<TCollectionItem, TPersistent>("TCollectionItem").Build())
VCL_IMPLEMENT_CLASS(TCollection, TClassBuilder<TCollection, TPersistent>("TCollection").Build())
VCL_IMPLEMENT_CLASS(TOwnedCollection, TClassBuilder<TOwnedCollection, TCollection>("TOwnedCollection").Build())

namespace {
[[noreturn]] void ListIndexError(int index) { throw EListError(Format(SListIndexError, {std::to_string(index)})); }
}  // namespace

TCollectionItem::TCollectionItem(TCollection* Collection) {
  if (Collection) Collection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
  // Every destroyed item takes itself out of items_, which is what makes the loops that free the
  // last item come to an end.
  if (collection_) collection_->RemoveItem(this);
}

int TCollectionItem::Index() const {
  if (!collection_) return -1;
  const auto& items = collection_->items_;
  auto found = std::find(items.begin(), items.end(), this);
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

void TCollectionItem::SetIndex(int value) {
  const int current = Index();
  // An item without a collection has index -1 and is left alone, whatever the value asked for.
  if (current < 0 || current == value) return;
  if (value < 0 || value >= collection_->Count()) ListIndexError(value);
  collection_->MoveItem(current, value);
}

std::string TCollectionItem::GetDisplayName() const { return ClassName(); }

TCollection::TCollection(const TClassInfo& ItemClass) : item_class_(ItemClass) {}

// Clears here, while items_ still exists, because each item's destructor calls back into
// RemoveItem.
TCollection::~TCollection() { Clear(); }

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count()) ListIndexError(index);
  return items_[static_cast<size_t>(index)];
}

TCollectionItem* TCollection::Add() {
  if (!item_class_.NewItem) throw EInvalidOperation("Cannot create an item of class " + item_class_.Name);
  // The item's constructor appends it through InsertItem, so adding it here too would list it
  // twice.
  return item_class_.NewItem(this);
}

TCollectionItem* TCollection::Insert(int index) {
  // Count itself is allowed and means the end. With three items, Insert(3) leaves the new one at
  // 3, while Insert(0) moves it from 3 to the front.
  if (index < 0 || index > Count()) ListIndexError(index);
  TCollectionItem* item = Add();
  item->SetIndex(index);
  return item;
}

void TCollection::Delete(int index) { Items(index)->Free(); }

void TCollection::Clear() {
  while (!items_.empty()) items_.back()->Free();
}

void TCollection::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TCollection*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  // Clearing first would empty a collection assigned to itself.
  if (source == this) return;
  // The copies come in after the old items, which go only once every copy has
  // been made: an item that cannot be copied leaves the collection as it was.
  const size_t old = items_.size();
  try {
    // Copies are of this collection's item class, not the source's; each item's Assign decides
    // whether it can take the other.
    for (TCollectionItem* item : source->items_) Add()->Assign(item);
  } catch (...) {
    while (items_.size() > old) items_.back()->Free();
    throw;
  }
  // The old items move behind the copies and go from the end, each found at once.
  const size_t copies = items_.size() - old;
  // With old items a, b and copies x, y, z, the list becomes x, y, z, a, b; copies is 3, so b and
  // then a are freed.
  std::rotate(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(old), items_.end());
  while (items_.size() > copies) items_.back()->Free();
}

void TCollection::InsertItem(TCollectionItem* item) {
  items_.push_back(item);
  item->collection_ = this;
}

// Items mostly go from the end (clearing, freeing the collection), so the
// search starts there: emptying a collection takes time in proportion to its size.
void TCollection::RemoveItem(TCollectionItem* item) {
  const auto found = std::find(items_.rbegin(), items_.rend(), item);
  if (found != items_.rend()) items_.erase(std::next(found).base());
  item->collection_ = nullptr;
}

// Here to is the final position, counted after the item is taken out: moving a from 0 to 2 in a,
// b, c, d gives b, c, a, d. Both indexes must already be in range, as SetIndex ensures.
void TCollection::MoveItem(int from, int to) {
  TCollectionItem* item = items_[static_cast<size_t>(from)];
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, item);
}
