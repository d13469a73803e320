/*
 * Tests the notices components send each other, component names, collections, events and the class
 * registry. A probe component keeps the notices it hears and can also write to a log shared by
 * several probes, which shows the order of events between them. A collection item holding one
 * integer lets a collection's contents be compared as a plain vector. Ownerless probes sit in
 * TOwned holders, while owned ones are left to their owner unless a test frees them itself.
 */
#include "vcl/Classes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A component that records the notices it receives, with the class the sender
// had at that moment, and its own destruction.
class TProbe : public TComponent {
  VCL_DECLARE_CLASS(TProbe)
 public:
  // The log is borrowed and must outlive the probe, because the destructor still writes to it.
  explicit TProbe(TComponent* AOwner, std::string name = {}, std::vector<std::string>* log = nullptr)
      : TComponent(AOwner), log_(log) {
    SetName(name);
  }
  // This body runs before the base destructor frees the owned components, so an owner's line comes
  // before the lines of its components.
  ~TProbe() override {
    if (log_) log_->push_back("destroy " + Name());
  }
  std::vector<std::string> Notices;
  void Handler(TObject* Sender) { Clicked.push_back(Sender); }
  // Its extra int gives it a signature other than TNotifyEvent's, which the conversion test needs
  // in order to be refused.
  void Other(TObject*, int) {}
  std::vector<TObject*> Clicked;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // Name and class are read at once, as the sender may be half built or about to go. A component
    // announced from its base constructor gives "insert :TComponent".
    const std::string notice =
        (Operation == opInsert ? "insert " : "remove ") + AComponent->Name() + ":" + AComponent->ClassName();
    Notices.push_back(notice);
    if (log_) log_->push_back(Name() + " heard " + notice);
  }

 private:
  std::vector<std::string>* log_;
};

// Registering the class makes it known to FindClass, and its two handlers can then be found by
// name.
VCL_IMPLEMENT_CLASS(TProbe, TClassBuilder<TProbe, TComponent>("TProbe")
                                .Method("Handler", &TProbe::Handler)
                                .Method("Other", &TProbe::Other)
                                .Build())

namespace {

using Notices = std::vector<std::string>;

TEST(ComponentNotices, InsertionAndRemovalReachOwnerAndEverySibling) {
  TOwned<TProbe> owner(new TProbe(nullptr, "Owner"));
  auto* first = new TProbe(owner.get(), "First");
  first->Notices.clear();
  // Created without a name and named afterwards, to show that a later SetName adds no notice to
  // First's list.
  auto* second = new TProbe(owner.get());
  second->SetName("Second");
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(second->ComponentIndex(), 1);
  // The insertion notice goes out from the base constructor, before the new component is named.
  EXPECT_EQ(first->Notices, (Notices{"insert :TComponent"}));

  auto* third = new TProbe(owner.get(), "Third");
  first->Notices.clear();
  second->Notices.clear();
  owner->Notices.clear();
  third->Free();
  // Removal notices go out while the object is whole, so receivers see its real class.
  EXPECT_EQ(first->Notices, (Notices{"remove Third:TProbe"}));
  EXPECT_EQ(second->Notices, (Notices{"remove Third:TProbe"}));
  EXPECT_EQ(owner->Notices, (Notices{"remove Third:TProbe"}));
  EXPECT_EQ(owner->ComponentCount(), 2);
}

TEST(ComponentNotices, FreeNotificationCrossesOwnersBothWays) {
  TOwned<TProbe> ownerA(new TProbe(nullptr, "A"));
  TOwned<TProbe> ownerB(new TProbe(nullptr, "B"));
  auto* imageList = new TProbe(ownerA.get(), "List");
  auto* user = new TProbe(ownerB.get(), "User");
  imageList->FreeNotification(user);

  imageList->Free();
  // User's list was never cleared. A probe cannot record its own insertion, since that notice goes
  // out before its TProbe part exists.
  EXPECT_EQ(user->Notices, (Notices{"remove List:TProbe"}));

  // The subscriber going first unlinks itself: the other's later destruction must not reach it.
  auto* list2 = new TProbe(ownerA.get(), "List2");
  list2->FreeNotification(user);
  user->Free();
  // The link works both ways: List2 asked for nothing, yet hears that its subscriber goes.
  EXPECT_EQ(list2->Notices, (Notices{"remove User:TProbe"}));
  list2->Free();  // must not reach the freed subscriber
}

TEST(ComponentNotices, SubscriberInTheSameOwnerHearsOnce) {
  TOwned<TProbe> owner(new TProbe(nullptr, "Owner"));
  auto* list = new TProbe(owner.get(), "List");
  auto* user = new TProbe(owner.get(), "User");
  list->FreeNotification(user);
  // User is now both a sibling and a subscriber of List, so two paths lead to it and only one
  // notice may arrive.
  user->Notices.clear();
  list->Free();
  EXPECT_EQ(user->Notices, (Notices{"remove List:TProbe"}));
}

TEST(ComponentNotices, DestroyingTheOwnerFreesItsComponentsLastFirstWithoutSiblingNotices) {
  std::vector<std::string> log;
  auto* owner = new TProbe(nullptr, "Owner", &log);
  auto* first = new TProbe(owner, "First", &log);
  new TProbe(owner, "Second", &log);
  new TProbe(first, "Grandchild", &log);
  TOwned<TProbe> outsider(new TProbe(nullptr, "Outsider"));
  first->FreeNotification(outsider.get());
  // Drops the insertion notices that the constructors above wrote to the log.
  log.clear();

  owner->Free();
  // Second goes before First because it was added later, and Grandchild follows First, whose base
  // destructor frees it. The absence of "heard" lines shows that neither the owner nor the
  // siblings were told.
  EXPECT_EQ(log, (std::vector<std::string>{"destroy Owner", "destroy Second", "destroy First", "destroy Grandchild"}));
  EXPECT_EQ(outsider->Notices, (Notices{"remove First:TProbe"}));
}

TEST(ComponentNotices, ComponentDeletedPlainlyStillLeavesOwnerAndSubscribers) {
  TOwned<TProbe> owner(new TProbe(nullptr, "Owner"));
  TOwned<TProbe> outsider(new TProbe(nullptr, "Outsider"));
  auto* plain = new TProbe(owner.get(), "Plain");
  auto* sibling = new TProbe(owner.get(), "Sibling");
  plain->FreeNotification(outsider.get());
  // Linked in both directions, so the deletion has to clear the entries on either side.
  outsider->FreeNotification(plain);

  delete plain;
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->Components(0), sibling);
  // Only the number is checked: ~TProbe has already run when the base destructor sends the notice,
  // so the class in it would not be TProbe.
  EXPECT_EQ(outsider->Notices.size(), 1u);
  outsider.reset();  // would touch the deleted component if it were still linked
}

TEST(ComponentNotices, RemoveComponentNotifiesThenReleases) {
  TOwned<TProbe> owner(new TProbe(nullptr, "Owner"));
  TOwned<TProbe> other(new TProbe(nullptr, "Other"));
  auto* moved = new TProbe(owner.get(), "Moved");
  auto* stays = new TProbe(owner.get(), "Stays");
  stays->Notices.clear();
  // Inserting a component that has an owner moves it: the old owner loses it and its former
  // siblings hear a removal.
  other->InsertComponent(moved);
  EXPECT_EQ(moved->Owner(), other.get());
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(stays->Notices, (Notices{"remove Moved:TProbe"}));
  // Other owns Moved by now, so this would make the two own each other.
  EXPECT_THROW(moved->InsertComponent(other.get()), EComponentError);
}

TEST(ComponentNames, MustBeIdentifiersUniqueWithinTheOwner) {
  TOwned<TProbe> owner(new TProbe(nullptr, "Owner"));
  auto* a = new TProbe(owner.get(), "Button1");
  auto* b = new TProbe(owner.get(), "Button2");
  struct {
    const char* Name;
    // The last name differs from Button1 only in case and still counts as taken.
    bool Valid;
  } const cases[] = {{"", true}, {"_x9", true}, {"9x", false}, {"a b", false}, {"a.b", false}, {"BUTTON1", false}};
  for (const auto& c : cases) {
    if (c.Valid)
      EXPECT_NO_THROW(b->SetName(c.Name)) << c.Name;
    else
      EXPECT_THROW(b->SetName(c.Name), EComponentError) << c.Name;
  }
  // A component may change the case of its own name, as it does not clash with itself.
  EXPECT_NO_THROW(a->SetName("BUTTON1"));
  EXPECT_EQ(owner->FindComponent("button1"), a);
  // An empty name finds nothing, although components may be unnamed.
  EXPECT_EQ(owner->FindComponent(""), nullptr);
  try {
    // Two components use the indexes 0 and 1, so 2 is the first one outside.
    owner->Components(2);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (2)");
  }
}

// ---------------------------------------------------------------------------

class TPair : public TCollectionItem {
  VCL_DECLARE_CLASS(TPair)
 public:
  explicit TPair(TCollection* Collection) : TCollectionItem(Collection) {}
  int Value = 0;
  // Copies from another TPair only. Other sources, null included, fail the cast and go to the base
  // class, which raises EConvertError.
  void Assign(TPersistent* Source) override {
    if (auto* pair = dynamic_cast<TPair*>(Source)) {
      Value = pair->Value;
      return;
    }
    TCollectionItem::Assign(Source);
  }
};
VCL_IMPLEMENT_CLASS(TPair, TClassBuilder<TPair, TCollectionItem>("TPair").Build())

std::vector<int> Values(const TCollection& c) {
  std::vector<int> values;
  // The cast is unchecked, so the collection must hold TPair items and nothing else.
  for (int i = 0; i < c.Count(); ++i) values.push_back(static_cast<TPair*>(c.Items(i))->Value);
  return values;
}

TPair* AddPair(TCollection& c, int value) {
  auto* pair = static_cast<TPair*>(c.Add());
  pair->Value = value;
  return pair;
}

TEST(Collection, AddInsertDeleteAndMoveKeepOrder) {
  TOwnedCollection pairs(nullptr, TPair::StaticClass());
  AddPair(pairs, 1);
  AddPair(pairs, 2);
  auto* inserted = static_cast<TPair*>(pairs.Insert(0));
  inserted->Value = 0;
  EXPECT_EQ(Values(pairs), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(inserted->Collection(), &pairs);

  // The index is the place after the move: taking 0 out of {0, 1, 2} leaves {1, 2}, and putting it
  // back at 2 gives {1, 2, 0}.
  inserted->SetIndex(2);
  EXPECT_EQ(Values(pairs), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(inserted->Index(), 2);
  pairs.Delete(0);
  EXPECT_EQ(Values(pairs), (std::vector<int>{2, 0}));
  // Deleting an item directly must also take it out of its collection.
  delete pairs.Items(1);
  EXPECT_EQ(Values(pairs), (std::vector<int>{2}));
}

TEST(Collection, IndexOutsideRaisesListError) {
  TOwnedCollection pairs(nullptr, TPair::StaticClass());
  // One item makes 0 the only index in use, so even SetIndex(1) lies outside.
  AddPair(pairs, 1);
  struct {
    const char* Label;
    std::function<void()> Action;
    const char* Message;
  } const cases[] = {
      {"Items", [&] { pairs.Items(1); }, "List index out of bounds (1)"},
      {"Items negative", [&] { pairs.Items(-1); }, "List index out of bounds (-1)"},
      {"Delete", [&] { pairs.Delete(5); }, "List index out of bounds (5)"},
      {"Insert", [&] { pairs.Insert(2); }, "List index out of bounds (2)"},
      {"SetIndex", [&] { pairs.Items(0)->SetIndex(1); }, "List index out of bounds (1)"},
  };
  for (const auto& c : cases) {
    try {
      c.Action();
      ADD_FAILURE() << c.Label;
    } catch (const EListError& e) {
      EXPECT_STREQ(e.what(), c.Message) << c.Label;
    }
  }
  EXPECT_EQ(pairs.Count(), 1);
}

TEST(Collection, AssignCopiesThroughItems) {
  TOwnedCollection source(nullptr, TPair::StaticClass());
  TOwnedCollection dest(nullptr, TPair::StaticClass());
  AddPair(source, 7);
  AddPair(source, 8);
  AddPair(dest, 99);
  dest.Assign(&source);
  EXPECT_EQ(Values(dest), (std::vector<int>{7, 8}));
  // Assigning a collection to itself must not empty it before the items are copied.
  dest.Assign(&dest);
  EXPECT_EQ(Values(dest), (std::vector<int>{7, 8}));

  TOwned<TProbe> probe(new TProbe(nullptr));
  try {
    dest.Assign(probe.get());
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TProbe to a TOwnedCollection");
  }
  try {
    // A null source fails the cast in TPair::Assign, and the base class names it "nil" in its
    // message.
    dest.Items(0)->Assign(nullptr);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a nil to a TPair");
  }
  EXPECT_EQ(Values(dest), (std::vector<int>{7, 8}));

  // Items that cannot be copied leave the collection as it was.
  TOwnedCollection foreign(nullptr, TCollectionItem::StaticClass());
  // A plain TCollectionItem is no TPair, so copying it into dest's items fails halfway through the
  // assignment.
  foreign.Add();
  EXPECT_THROW(dest.Assign(&foreign), EConvertError);
  EXPECT_EQ(Values(dest), (std::vector<int>{7, 8}));
}

// ---------------------------------------------------------------------------

TEST(Events, UnassignedIsNeverCalledAndBoundOneCallsItsObject) {
  TOwned<TProbe> probe(new TProbe(nullptr));
  TNotifyEvent none;
  EXPECT_FALSE(none.Assigned());
  // Calling an event without a handler must do nothing, and this line would crash otherwise.
  none(probe.get());

  auto bound = TNotifyEvent::Bind(probe.get(), &TProbe::Handler, "Handler");
  EXPECT_TRUE(bound.Assigned());
  EXPECT_EQ(bound.Data(), probe.get());
  bound(nullptr);
  EXPECT_EQ(probe->Clicked, (std::vector<TObject*>{nullptr}));
  // Two bindings made separately are equal when object and method are the same.
  EXPECT_TRUE(bound.SameMethod(TNotifyEvent::Bind(probe.get(), &TProbe::Handler, "Handler")));
  EXPECT_FALSE(bound.SameMethod(none));
}

TEST(Events, MethodRefsConvertOnlyToTheirOwnSignature) {
  TOwned<TProbe> probe(new TProbe(nullptr));
  const TClassInfo& info = TProbe::StaticClass();
  // The lookup ignores case, while the event made from the result carries the declared spelling
  // "Handler".
  const TMethodInfo* handler = info.FindMethod("HANDLER");
  ASSERT_NE(handler, nullptr);
  const TMethodRef ref{probe.get(), handler->Make(probe.get()), handler->Name};
  const TNotifyEvent event = TNotifyEvent::FromMethodRef(ref);
  event(probe.get());
  EXPECT_EQ(probe->Clicked.size(), 1u);
  EXPECT_EQ(event.Name(), "Handler");
  // An empty reference is no error and gives an unassigned event.
  EXPECT_FALSE(TNotifyEvent::FromMethodRef(TMethodRef{}).Assigned());

  const TMethodInfo* other = info.FindMethod("Other");
  const TMethodRef wrong{probe.get(), other->Make(probe.get()), other->Name};
  EXPECT_THROW(TNotifyEvent::FromMethodRef(wrong), EConvertError);
}

// ---------------------------------------------------------------------------

TEST(ClassInfo, RegistryAndInheritance) {
  EXPECT_EQ(FindClass("tprobe"), &TProbe::StaticClass());
  EXPECT_EQ(FindClass("TComponent"), &TComponent::StaticClass());
  EXPECT_EQ(FindClass("TNoSuchClass"), nullptr);
  EXPECT_TRUE(TProbe::StaticClass().InheritsFrom(TPersistent::StaticClass()));
  EXPECT_FALSE(TComponent::StaticClass().InheritsFrom(TProbe::StaticClass()));
  // The builder of TProbe lists methods only, so this property is found through an ancestor.
  EXPECT_NE(TProbe::StaticClass().FindProp("tag"), nullptr);
  // The search goes up to ancestors and not down to descendants.
  EXPECT_EQ(TComponent::StaticClass().FindMethod("Handler"), nullptr);

  TOwned<TProbe> probe(new TProbe(nullptr));
  TObject* object = probe.get();
  EXPECT_EQ(As<TComponent>(object), probe.get());
  // Null casts to null, whereas an object of the wrong class raises EInvalidCast.
  EXPECT_EQ(As<TProbe>(nullptr), nullptr);
  TOwnedCollection collection(nullptr, TPair::StaticClass());
  EXPECT_THROW(As<TComponent>(&collection), EInvalidCast);
}

TEST(ClassInfo, TagIsStoredOnlyWhenSet) {
  TOwned<TProbe> probe(new TProbe(nullptr));
  const TPropInfo* tag = TProbe::StaticClass().FindProp("Tag");
  EXPECT_FALSE(tag->IsStored(*probe));
  probe->SetTag(3);
  EXPECT_TRUE(tag->IsStored(*probe));
}

}  // namespace
