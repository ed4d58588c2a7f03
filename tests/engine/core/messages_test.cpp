/*
 * Sends named messages into a small object tree and checks who answers, in what order and with
 * which argument. The receivers write to a shared journal or to their own fields, and the tests
 * read these back after the send. The tree has three levels, root, body and head, and body starts
 * without behaviours, so a delivery has to pass through a silent object.
 */
#include <gtest/gtest.h>

#include "TestClasses.h"
#include "engine/core/Messages.h"

using ::testing::ElementsAre;

namespace {

class IntReceiver : public Behaviour {
 public:
  // No case expects this starting value, so a message that never arrives can't look like a
  // delivered one.
  int last = -999;
  void Hit(int amount) { last = amount; }
  static void Reflect(ClassBuilder<IntReceiver>& c) { c.Operation<&IntReceiver::Hit>("Hit"); }
};

class MessagesTest : public WorldTest {
 protected:
  MessagesTest() {
    RegisterClass<IntReceiver>("IntReceiver");
    // An enemy: root with health, a body child, a head child with the head marker.
    root.AddBehaviour<Damageable>();
    // Behaviours on one object answer in the order they were added, so the marker has to go on
    // before the Damageable for the journals expected below.
    head.AddBehaviour<HeadMarker>();
    head.AddBehaviour<Damageable>();
  }
  // Members are built in declaration order: each parent must stand above the child that takes its
  // transform.
  SceneObject& root = world.CreateObject("root");
  SceneObject& body = world.CreateObject("body", &root.transform);
  SceneObject& head = world.CreateObject("head", &body.transform);
};

TEST_F(MessagesTest, UpwardDeliveryRunsTheHitObjectFirstThenEachAncestor) {
  SendMessageUpwards(head, "ApplyDamage", 10.0f);
  EXPECT_THAT(Journal(), ElementsAre("head.HeadMarker", "head.ApplyDamage", "root.ApplyDamage"));
  EXPECT_FLOAT_EQ(root.GetBehaviour<Damageable>()->health, 90.0f);
}

TEST_F(MessagesTest, ToTheObjectOnlyAndBroadcastDownward) {
  // Both the parent and the child of body have a receiver, so an empty journal proves the message
  // went neither up nor down.
  SendMessage(body, "ApplyDamage", 5.0f, Receiver::NotRequired);
  EXPECT_TRUE(Journal().empty());
  BroadcastMessage(root, "ApplyDamage", 5.0f);
  EXPECT_THAT(Journal(), ElementsAre("root.ApplyDamage", "head.HeadMarker", "head.ApplyDamage"));
}

TEST_F(MessagesTest, MissingReceiverLogsOnlyWhenRequired) {
  struct Case {
    Receiver receiver;
    int errors;
  };
  for (Case c : {Case{Receiver::NotRequired, 0}, Case{Receiver::Required, 1}}) {
    // Clearing each round makes the count below cover this send alone.
    Log::Clear();
    SendMessageUpwards(body, "KnifeAttack", {}, c.receiver);
    EXPECT_EQ(Log::CountAtLevel(LogLevel::Error), c.errors);
    // With no error expected the log may be empty, and back() needs at least one line.
    if (c.errors) {
      EXPECT_NE(Log::Lines().back().text.find("KnifeAttack"), std::string::npos);
    }
  }
}

TEST_F(MessagesTest, ArgumentsConvertToTheReceiversType) {
  auto* receiver = body.AddBehaviour<IntReceiver>();
  struct Case {
    MessageArg argument;
    int expected;
  };
  // Fractions are cut towards zero: -2.9 gives -2, where rounding down would give -3. Text is read
  // as a number, and an empty argument arrives as 0. Neighbouring cases expect different values,
  // so a lost message would show the previous number.
  const Case cases[] = {{MessageArg(7), 7},         {MessageArg(2.9f), 2},  {MessageArg(-2.9f), -2},
                        {MessageArg(5000.7), 5000}, {MessageArg("12"), 12}, {MessageArg(), 0}};
  for (const Case& c : cases) {
    SendMessage(body, "Hit", c.argument);
    EXPECT_EQ(receiver->last, c.expected);
  }
  // Whole numbers and doubles reach float receivers.
  SendMessage(root, "ApplyDamage", 10000);
  SendMessage(root, "ApplyDamage", 0.5);
  // Health ends at -9900.5, so the receiver must not stop at zero.
  EXPECT_FLOAT_EQ(root.GetBehaviour<Damageable>()->health, 100.0f - 10000.0f - 0.5f);
}

TEST_F(MessagesTest, NoParameterReceiversDropTheArgumentAndArraysArriveWhole) {
  auto* damageable = root.GetBehaviour<Damageable>();
  SendMessage(root, "Ping", 42);
  EXPECT_EQ(damageable->pings, 1);
  std::vector<float> info{0.0f, 300.0f, 20.0f, 1.0f};
  SendMessage(root, "SetUp", info);
  EXPECT_EQ(damageable->setUp, info);
  SendMessage(root, "Say", "hello");
  EXPECT_EQ(damageable->lastText, "hello");
}

TEST_F(MessagesTest, RoutineReceiversStartAndRunToTheirFirstWait) {
  SendMessage(root, "Explode");
  // No frame has run yet: the part before the first wait happens inside the send itself.
  EXPECT_THAT(Journal(), ElementsAre("explode:begin"));
  Frames(10);
  EXPECT_THAT(Journal(), ElementsAre("explode:begin", "explode:end"));
}

TEST_F(MessagesTest, InactiveObjectsAndDisabledClassesAreSkippedOrReached) {
  // Only body is switched off; head is inactive through its parent. The journal must stay empty
  // even though root, further up, is still active.
  body.SetActive(false);
  SendMessageUpwards(head, "ApplyDamage", 1.0f, Receiver::NotRequired);
  EXPECT_TRUE(Journal().empty()) << "an inactive object receives nothing";
  body.SetActive(true);
  root.GetBehaviour<Damageable>()->SetEnabled(false);
  SendMessage(root, "ApplyDamage", 1.0f);
  EXPECT_THAT(Journal(), ElementsAre("root.ApplyDamage")) << "disabled behaviours still answer";
}

TEST_F(MessagesTest, AReceiverThatRemovesItsObjectEndsTheDelivery) {
  class SelfDestruct : public Behaviour {
   public:
    // The owner goes while its own handler is running, so the delivery can't rely on the object or
    // its behaviours once this call returns.
    void ApplyDamage() { Owner().GetWorld().DestroyImmediate(Owner()); }
    static void Reflect(ClassBuilder<SelfDestruct>& c) {
      c.Operation<&SelfDestruct::ApplyDamage>("ApplyDamage");
    }
  };
  RegisterClass<SelfDestruct>("SelfDestruct");
  head.AddBehaviour<SelfDestruct>();
  SceneObject& doomed = world.CreateObject("doomed", &head.transform);
  doomed.AddBehaviour<SelfDestruct>();
  // Added after SelfDestruct, so the object still has a receiver waiting in line when it is
  // removed.
  doomed.AddBehaviour<Damageable>();
  SendMessageUpwards(doomed, "ApplyDamage", 1.0f);
  EXPECT_EQ(world.Find("doomed"), nullptr);
  EXPECT_EQ(world.Find("root/body"), &body);
  Frames(1);
}

}  // namespace
