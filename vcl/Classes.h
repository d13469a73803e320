#pragma once
// Objects with class information, persistent objects, components with owners and
// notifications, owned collections, events bound to objects, and published
// properties (the description that the text form reader and writer work from).

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "vcl/SysUtils.h"

class TObject;
class TPersistent;
class TComponent;
class TCollection;
class TCollectionItem;
class TClassInfo;

// ---------------------------------------------------------------------------
// Enumerations as the class library sees them: names by ordinal, for saving
// enumeration values and sets by name.

struct TEnumInfo {
  std::string TypeName;
  std::vector<std::string> Names;  // index is the ordinal

  // The ordinal of a value name (case-insensitive), or -1.
  int Ordinal(std::string_view name) const;
};

// ---------------------------------------------------------------------------
// Events: a method bound to an object. An unassigned event holds nothing and is
// never called. The handler's published name travels with it, so that a form
// can save it and tests can see which method an event holds.

// The untyped form of an event, as the form reader and writer handle it.
struct TMethodRef {
  TObject* Data = nullptr;  // the object the method is bound to
  std::any Code;            // std::function<void(Args...)> of the event's signature
  std::string Name;         // the handler's published name
  bool Assigned() const { return Code.has_value(); }
};

template <class... Args>
class TEvent {
 public:
  using Function = std::function<void(Args...)>;

  TEvent() = default;
  TEvent(TObject* data, Function code, std::string name)
      : data_(data), code_(std::move(code)), name_(std::move(name)) {}

  // Binds a method of an object: TEvent<...>::Bind(obj, &T::Method, "Method").
  template <class T, class M>
  static TEvent Bind(T* object, M method, std::string name) {
    return TEvent(object, [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); },
                  std::move(name));
  }

  bool Assigned() const { return static_cast<bool>(code_); }
  TObject* Data() const { return data_; }
  const std::string& Name() const { return name_; }
  // True when both events hold the same handler name bound to the same object.
  bool SameMethod(const TEvent& other) const {
    return Assigned() == other.Assigned() && data_ == other.data_ && name_ == other.name_;
  }

  // Calls the handler when one is assigned.
  void operator()(Args... args) const {
    if (code_) code_(std::forward<Args>(args)...);
  }

  TMethodRef ToMethodRef() const {
    TMethodRef ref;
    ref.Data = data_;
    if (code_) ref.Code = code_;
    ref.Name = name_;
    return ref;
  }
  // Raises EConvertError when the method's signature is not this event's.
  static TEvent FromMethodRef(const TMethodRef& ref) {
    if (!ref.Code.has_value()) return TEvent();
    const Function* code = std::any_cast<Function>(&ref.Code);
    if (!code) throw EConvertError("Method '" + ref.Name + "' does not have the parameters of this event");
    return TEvent(ref.Data, *code, ref.Name);
  }

 private:
  TObject* data_ = nullptr;
  Function code_;
  std::string name_;
};

using TNotifyEvent = TEvent<TObject*>;

// ---------------------------------------------------------------------------
// Published properties.

enum TPropKind {
  pkInteger,     // signed integer in [MinValue, MaxValue]
  pkBool,        // True / False
  pkEnum,        // identifier of Enum
  pkSet,         // [a, b] of Enum's identifiers; the value is a bit mask by ordinal
  pkColor,       // colour name (clBtnFace) or integer
  pkCharset,     // character set name (ARABIC_CHARSET) or integer 0 .. 255
  pkString,      // quoted text
  pkStrings,     // list of quoted texts: ( 'a' 'b' )
  pkObject,      // owned sub-object saved as Name.Prop = value lines
  pkCollection,  // owned collection saved as < item ... end >
  pkComponent,   // reference to a component by name, resolved when reading ends
  pkBinary,      // { hex bytes }
  pkEvent        // handler name, bound to a published method of the root
};

// The class a component reference must belong to, looked up when first asked
// for, so that a class may refer to itself or to a class that refers back.
class TClassRef {
 public:
  using Getter = const TClassInfo& (*)();
  TClassRef() = default;
  explicit TClassRef(Getter getter) : getter_(getter) {}
  const TClassInfo* get() const { return getter_ ? &getter_() : nullptr; }
  operator const TClassInfo*() const { return get(); }
  const TClassInfo* operator->() const { return get(); }
  const TClassInfo& operator*() const { return *get(); }

 private:
  Getter getter_ = nullptr;
};

struct TPropInfo {
  std::string Name;
  TPropKind Kind = pkInteger;
  const TEnumInfo* Enum = nullptr;         // pkEnum, pkSet
  TClassRef RefClass;                      // pkComponent: the class a referenced component must belong to
  int64_t MinValue = INT32_MIN, MaxValue = INT32_MAX;  // pkInteger range accepted when reading
  std::optional<int64_t> Default;          // ordinal kinds: saved only when the value differs

  std::function<int64_t(const TObject&)> GetOrd;  // pkInteger, pkBool, pkEnum, pkSet, pkColor, pkCharset
  std::function<void(TObject&, int64_t)> SetOrd;
  std::function<std::string(const TObject&)> GetStr;  // pkString
  std::function<void(TObject&, const std::string&)> SetStr;
  std::function<std::vector<std::string>(const TObject&)> GetStrings;  // pkStrings
  std::function<void(TObject&, const std::vector<std::string>&)> SetStrings;
  std::function<TPersistent*(const TObject&)> GetObject;  // pkObject, pkCollection
  std::function<TComponent*(const TObject&)> GetRef;      // pkComponent
  std::function<void(TObject&, TComponent*)> SetRef;
  std::function<std::vector<uint8_t>(const TObject&)> GetBinary;  // pkBinary
  std::function<void(TObject&, const std::vector<uint8_t>&)> SetBinary;
  std::function<TMethodRef(const TObject&)> GetMethod;  // pkEvent
  std::function<void(TObject&, const TMethodRef&)> SetMethod;
  std::function<bool(const TObject&)> Stored;  // the stored predicate; none means stored

  // Whether a writer saves this property of Instance: the stored predicate, then the default.
  bool IsStored(const TObject& Instance) const;
};

// A published method: makes an untyped event bound to a given object.
struct TMethodInfo {
  std::string Name;
  std::function<std::any(TObject*)> Make;  // returns std::function<void(Args...)>
};

// Class information: name, parent, how to create an instance, published
// properties in declared order and published methods.
class TClassInfo {
 public:
  std::string Name;
  const TClassInfo* Parent = nullptr;
  std::function<TComponent*(TComponent* AOwner)> NewComponent;         // components
  std::function<TCollectionItem*(TCollection* ACollection)> NewItem;  // collection items
  std::vector<TPropInfo> Props;      // this class's own, in declared order
  std::vector<TMethodInfo> Methods;  // this class's own

  bool InheritsFrom(const TClassInfo& other) const;
  // Every published property, the base classes' first, in declared order.
  std::vector<const TPropInfo*> AllProps() const;
  const TPropInfo* FindProp(std::string_view name) const;      // case-insensitive
  const TMethodInfo* FindMethod(std::string_view name) const;  // case-insensitive
};

// The registry by class name that the form reader creates objects from.
void RegisterClass(const TClassInfo& info);
const TClassInfo* FindClass(std::string_view name);  // case-insensitive; nullptr when unknown

// Declares the class information of a class: put it first in the class body.
#define VCL_DECLARE_CLASS(T)                                                 \
 public:                                                                     \
  static const TClassInfo& StaticClass();                                    \
  const TClassInfo& ClassType() const override { return T::StaticClass(); } \
                                                                             \
 private:

// ---------------------------------------------------------------------------
// TObject: the root of the class hierarchy.

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static const TClassInfo& StaticClass();
  virtual const TClassInfo& ClassType() const { return StaticClass(); }
  std::string ClassName() const { return ClassType().Name; }
  bool InheritsFrom(const TClassInfo& info) const { return ClassType().InheritsFrom(info); }

  // Destroys the object. Components send their removal notices here, while the
  // object is still whole, so that receivers can test its class.
  void Free();

 protected:
  // Runs in Free before the destructors.
  virtual void BeforeDestruction() {}
};

// Deleter that frees through TObject::Free, for owners of unowned objects.
struct TFreeDeleter {
  void operator()(TObject* object) const {
    if (object) object->Free();
  }
};
template <class T>
using TOwned = std::unique_ptr<T, TFreeDeleter>;

// The checked cast: nullptr stays nullptr; an object of another class raises EInvalidCast.
template <class T>
T* As(TObject* object) {
  if (!object) return nullptr;
  if (auto* result = dynamic_cast<T*>(object)) return result;
  throw EInvalidCast(SInvalidCast);
}
template <class T>
bool Is(const TObject* object) {
  return dynamic_cast<const T*>(object) != nullptr;
}

// ---------------------------------------------------------------------------
// TPersistent: objects that can be copied into one another and published.

class TPersistent : public TObject {
  VCL_DECLARE_CLASS(TPersistent)
 public:
  // Copies Source into this object. The base asks Source to assign itself to
  // this object, and raises EConvertError when Source is none.
  virtual void Assign(TPersistent* Source);

 protected:
  // Copies this object into Dest. The base raises EConvertError.
  virtual void AssignTo(TPersistent* Dest);
  // Raises "Cannot assign a <Source class or nil> to a <this class>".
  [[noreturn]] void AssignError(const TPersistent* Source) const;
};

// ---------------------------------------------------------------------------
// TComponent: owner, owned components, names and notifications.

enum TOperation { opInsert, opRemove };

enum TComponentStateFlag : unsigned { csLoading = 1, csReading = 2, csDestroying = 4 };

using TGetChildProc = std::function<void(TComponent*)>;

class TComponent : public TPersistent {
  VCL_DECLARE_CLASS(TComponent)
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  // Raises EComponentError for a name that is not an identifier or is taken by
  // another component of the same owner.
  void SetName(const std::string& value);
  int Tag() const { return tag_; }
  void SetTag(int value) { tag_ = value; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  // Raises EListError for an index outside 0 .. ComponentCount - 1.
  TComponent* Components(int index) const;
  int ComponentIndex() const;
  // The owned component of that name (case-insensitive), or nullptr.
  TComponent* FindComponent(std::string_view name) const;

  // Takes AComponent into this owner's list and sends opInsert to the owned components.
  void InsertComponent(TComponent* AComponent);
  // Sends opRemove to the owned components and takes AComponent out of the list.
  void RemoveComponent(TComponent* AComponent);

  // Asks AComponent (of any owner) to send opRemove to this one when it is destroyed.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  unsigned ComponentState() const { return state_; }
  void SetLoading(bool loading);  // set by the form reader around reading

  // Called by the form reader after the whole description is read and references resolved.
  virtual void Loaded();

  // Children as a form description nests them; by default the root lists the
  // owned components that have no parent component.
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
  virtual TComponent* GetParentComponent() const { return nullptr; }
  bool HasParent() const { return GetParentComponent() != nullptr; }
  // The form reader hands a nested object its enclosing object here.
  virtual void SetParentComponent(TComponent* /*Parent*/) {}

 protected:
  // Receives insertion and removal notices. The base forgets a removed
  // component's free notification and passes the notice on to every owned component.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Sends the removal notices, once. A class whose listeners still use it
  // while they hear of its removal calls this first in its own destructor too,
  // so that a delete without Free tells them while it is whole.
  void BeforeDestruction() override;
  // Frees every owned component, the last first.
  void DestroyComponents();

 private:
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void List(TComponent* AComponent);
  void Unlist(TComponent* AComponent);
  void SendFreeNotifications();
  // Free notifications, then leaving the owner: sent once, by Free or by the destructor.
  void SendRemovalNotices();
  bool IsNotifiedThroughOwner(const TComponent* subscriber) const;

  TComponent* owner_ = nullptr;
  std::string name_;
  int tag_ = 0;
  unsigned state_ = 0;
  std::vector<TComponent*> components_;
  // The named ones among components_, by LowerCase of their names: reading a
  // large description looks names up once for every component and reference.
  std::unordered_map<std::string, TComponent*> names_;
  std::vector<TComponent*> free_notifies_;
  bool notices_sent_ = false;
};

// A plain component that owns others: the root of a form description without a window.
class TDataModule : public TComponent {
  VCL_DECLARE_CLASS(TDataModule)
 public:
  explicit TDataModule(TComponent* AOwner) : TComponent(AOwner) {}
};

// ---------------------------------------------------------------------------
// Collections of items owned by the collection.

class TCollectionItem : public TPersistent {
  VCL_DECLARE_CLASS(TCollectionItem)
 public:
  // Adds the new item at the end of Collection, which then owns it.
  explicit TCollectionItem(TCollection* Collection);
  ~TCollectionItem() override;

  TCollection* Collection() const { return collection_; }
  int Index() const;
  // Moves the item to another position; raises EListError outside the collection.
  void SetIndex(int value);
  virtual std::string GetDisplayName() const;
  std::string DisplayName() const { return GetDisplayName(); }

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
};

class TCollection : public TPersistent {
  VCL_DECLARE_CLASS(TCollection)
 public:
  explicit TCollection(const TClassInfo& ItemClass);
  ~TCollection() override;

  const TClassInfo& ItemClass() const { return item_class_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // Raises EListError "List index out of bounds (%d)" outside 0 .. Count - 1.
  TCollectionItem* Items(int index) const;
  TCollectionItem* Add();
  TCollectionItem* Insert(int index);
  void Delete(int index);
  void Clear();
  // Copies Source's items through each item's Assign when Source is a collection.
  void Assign(TPersistent* Source) override;
  virtual TPersistent* Owner() const { return nullptr; }

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);
  void MoveItem(int from, int to);

  const TClassInfo& item_class_;
  std::vector<TCollectionItem*> items_;  // owned
};

class TOwnedCollection : public TCollection {
  VCL_DECLARE_CLASS(TOwnedCollection)
 public:
  TOwnedCollection(TPersistent* AOwner, const TClassInfo& ItemClass)
      : TCollection(ItemClass), owner_(AOwner) {}
  TPersistent* Owner() const override { return owner_; }

 private:
  TPersistent* owner_;
};

// ---------------------------------------------------------------------------
// TClassBuilder: declares a class's information in its .cpp file.
//
//   VCL_IMPLEMENT_CLASS(TMenu, TClassBuilder<TMenu, TComponent>("TMenu")
//       .Component<TCustomImageList>("Images", &TMenu::Images, &TMenu::SetImages)
//       .Bool("OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw, false)
//       .Build())
//
// VCL_IMPLEMENT_CLASS registers the class by name when the program starts; in
// a static library that happens only when the unit's object file is linked in,
// that is, when the program uses something the unit defines. Getters are const member functions,
// setters member functions taking the value; stored predicates are const
// member functions returning bool.

template <class T, class Base>
class TClassBuilder {
 public:
  explicit TClassBuilder(std::string name) {
    info_.Name = std::move(name);
    info_.Parent = &Base::StaticClass();
    if constexpr (std::is_base_of_v<TComponent, T> && std::is_constructible_v<T, TComponent*> &&
                  !std::is_abstract_v<T>)
      info_.NewComponent = [](TComponent* owner) -> TComponent* { return new T(owner); };
    if constexpr (std::is_base_of_v<TCollectionItem, T> && std::is_constructible_v<T, TCollection*> &&
                  !std::is_abstract_v<T>)
      info_.NewItem = [](TCollection* collection) -> TCollectionItem* { return new T(collection); };
  }

  template <class G, class S>
  TClassBuilder& Integer(std::string name, G get, S set, std::optional<int64_t> def = std::nullopt,
                         int64_t min = INT32_MIN, int64_t max = INT32_MAX) {
    TPropInfo& p = AddOrd(std::move(name), pkInteger, get, set);
    p.Default = def;
    p.MinValue = min;
    p.MaxValue = max;
    return *this;
  }
  template <class G, class S>
  TClassBuilder& Bool(std::string name, G get, S set, std::optional<bool> def = std::nullopt) {
    TPropInfo& p = AddOrd(std::move(name), pkBool, get, set);
    if (def) p.Default = *def ? 1 : 0;
    return *this;
  }
  template <class G, class S>
  TClassBuilder& Enum(std::string name, G get, S set, const TEnumInfo& e, std::optional<int64_t> def = std::nullopt) {
    TPropInfo& p = AddOrd(std::move(name), pkEnum, get, set);
    p.Enum = &e;
    p.Default = def;
    return *this;
  }
  // A set property: the getter and setter work with a bit mask by ordinal.
  template <class G, class S>
  TClassBuilder& Set(std::string name, G get, S set, const TEnumInfo& e, std::optional<int64_t> def = std::nullopt) {
    TPropInfo& p = AddOrd(std::move(name), pkSet, get, set);
    p.Enum = &e;
    p.Default = def;
    return *this;
  }
  template <class G, class S>
  TClassBuilder& Charset(std::string name, G get, S set) {
    TPropInfo& p = AddOrd(std::move(name), pkCharset, get, set);
    p.MinValue = 0;
    p.MaxValue = UINT8_MAX;
    return *this;
  }
  template <class G, class S>
  TClassBuilder& Color(std::string name, G get, S set, bool (T::*stored)() const = nullptr,
                       std::optional<int64_t> def = std::nullopt) {
    TPropInfo& p = AddOrd(std::move(name), pkColor, get, set);
    p.Default = def;
    if (stored) p.Stored = [stored](const TObject& o) { return (static_cast<const T&>(o).*stored)(); };
    return *this;
  }
  template <class G, class S>
  TClassBuilder& String(std::string name, G get, S set, bool (T::*stored)() const = nullptr) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = pkString;
    p.GetStr = [get](const TObject& o) { return std::string((static_cast<const T&>(o).*get)()); };
    p.SetStr = [set](TObject& o, const std::string& v) { (static_cast<T&>(o).*set)(v); };
    if (stored) p.Stored = [stored](const TObject& o) { return (static_cast<const T&>(o).*stored)(); };
    info_.Props.push_back(std::move(p));
    return *this;
  }
  template <class G, class S>
  TClassBuilder& Strings(std::string name, G get, S set) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = pkStrings;
    p.GetStrings = [get](const TObject& o) { return std::vector<std::string>((static_cast<const T&>(o).*get)()); };
    p.SetStrings = [set](TObject& o, const std::vector<std::string>& v) { (static_cast<T&>(o).*set)(v); };
    info_.Props.push_back(std::move(p));
    return *this;
  }
  // An owned sub-object (a font): saved as Name.Prop lines.
  template <class G>
  TClassBuilder& Object(std::string name, G get, bool (T::*stored)() const = nullptr) {
    return AddObject(std::move(name), pkObject, get, stored);
  }
  // An owned collection: saved as < item ... end >.
  template <class G>
  TClassBuilder& Collection(std::string name, G get) {
    return AddObject(std::move(name), pkCollection, get, nullptr);
  }
  // A reference to a component of class C (or derived), by name.
  template <class C, class G, class S>
  TClassBuilder& Component(std::string name, G get, S set) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = pkComponent;
    p.RefClass = TClassRef(&C::StaticClass);
    p.GetRef = [get](const TObject& o) -> TComponent* { return (static_cast<const T&>(o).*get)(); };
    p.SetRef = [set](TObject& o, TComponent* c) { (static_cast<T&>(o).*set)(static_cast<C*>(c)); };
    info_.Props.push_back(std::move(p));
    return *this;
  }
  template <class G, class S>
  TClassBuilder& Binary(std::string name, G get, S set, bool (T::*stored)() const = nullptr) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = pkBinary;
    p.GetBinary = [get](const TObject& o) { return std::vector<uint8_t>((static_cast<const T&>(o).*get)()); };
    p.SetBinary = [set](TObject& o, const std::vector<uint8_t>& v) { (static_cast<T&>(o).*set)(v); };
    if (stored) p.Stored = [stored](const TObject& o) { return (static_cast<const T&>(o).*stored)(); };
    info_.Props.push_back(std::move(p));
    return *this;
  }
  // An event: the getter returns the event, the setter takes it; saved by handler name.
  template <class Ev>
  TClassBuilder& Event(std::string name, const Ev& (T::*get)() const, void (T::*set)(Ev)) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = pkEvent;
    p.GetMethod = [get](const TObject& o) { return (static_cast<const T&>(o).*get)().ToMethodRef(); };
    p.SetMethod = [set](TObject& o, const TMethodRef& m) { (static_cast<T&>(o).*set)(Ev::FromMethodRef(m)); };
    p.Stored = [get](const TObject& o) { return (static_cast<const T&>(o).*get)().Assigned(); };
    info_.Props.push_back(std::move(p));
    return *this;
  }
  // A published method, which a form description can bind events to by name.
  template <class... Args>
  TClassBuilder& Method(std::string name, void (T::*method)(Args...)) {
    info_.Methods.push_back({std::move(name), [method](TObject* self) -> std::any {
                               T* object = static_cast<T*>(self);
                               return std::function<void(Args...)>(
                                   [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); });
                             }});
    return *this;
  }

  // Returns the finished information; the caller keeps it in a static and registers it.
  TClassInfo Build() { return std::move(info_); }

 private:
  template <class G, class S>
  TPropInfo& AddOrd(std::string name, TPropKind kind, G get, S set) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = kind;
    p.GetOrd = [get](const TObject& o) { return static_cast<int64_t>((static_cast<const T&>(o).*get)()); };
    p.SetOrd = [set](TObject& o, int64_t v) {
      using Arg = std::remove_cvref_t<typename SetterArg<S>::type>;
      (static_cast<T&>(o).*set)(static_cast<Arg>(v));
    };
    info_.Props.push_back(std::move(p));
    return info_.Props.back();
  }
  template <class G>
  TClassBuilder& AddObject(std::string name, TPropKind kind, G get, bool (T::*stored)() const) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = kind;
    p.GetObject = [get](const TObject& o) -> TPersistent* { return (static_cast<const T&>(o).*get)(); };
    if (stored) p.Stored = [stored](const TObject& o) { return (static_cast<const T&>(o).*stored)(); };
    info_.Props.push_back(std::move(p));
    return *this;
  }

  template <class S>
  struct SetterArg;
  template <class C, class A>
  struct SetterArg<void (C::*)(A)> {
    using type = A;
  };

  TClassInfo info_;
};

// Defines StaticClass from a TClassBuilder expression and registers the class
// when the program starts, so that the form reader finds it by name. The
// expression may hold unparenthesised commas (TClassBuilder<T, Base>).
#define VCL_IMPLEMENT_CLASS(T, ...)                       \
  const TClassInfo& T::StaticClass() {                    \
    static const TClassInfo info = [] { return __VA_ARGS__; }(); \
    static const bool registered = (RegisterClass(info), true);   \
    (void)registered;                                     \
    return info;                                          \
  }                                                       \
  static const bool vcl_registered_##T = (T::StaticClass(), true);
