#include "platform/automation/object_cast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace qv {
namespace {

// A polymorphic base the casts start from, and a face classes may or may
// not have, placed at different distances from the base in each class.
struct Base {
  virtual ~Base() = default;
  int base = 1;
};
struct Face {
  virtual ~Face() = default;
  virtual int Which() const = 0;
};
struct Other {
  virtual ~Other() = default;
  double padding[3] = {};
};

struct Plain : Base {};
struct FaceFirst : Face, Base {
  int Which() const override { return 1; }
};
struct FaceSecond : Base, Face {
  int Which() const override { return 2; }
};
struct FaceAfterOther : Other, Base, Face {
  int Which() const override { return 3; }
};
struct VirtualBase : virtual Base, Face {
  int Which() const override { return 4; }
};
struct VirtualBoth : Other, virtual Base, virtual Face {
  int Which() const override { return 5; }
};
struct NoFaceAfterOther : Other, Base {};
// The face there, but not reachable: a cast gives null.
struct PrivateFace : Base, private Face {
  int Which() const override { return 6; }
};
struct Derived : FaceAfterOther {
  int Which() const override { return 7; }
};
template <int N>
struct Numbered : Other, Base, Face {
  int Which() const override { return 100 + N; }
};
template <int N>
struct NumberedNoFace : Base {};

using Make = std::function<std::shared_ptr<Base>()>;

std::vector<Make> Makers() {
  return {
      [] { return std::make_shared<Plain>(); },          [] { return std::make_shared<FaceFirst>(); },
      [] { return std::make_shared<FaceSecond>(); },     [] { return std::make_shared<FaceAfterOther>(); },
      [] { return std::make_shared<VirtualBase>(); },    [] { return std::make_shared<VirtualBoth>(); },
      [] { return std::make_shared<NoFaceAfterOther>(); }, [] { return std::make_shared<PrivateFace>(); },
      [] { return std::make_shared<Derived>(); },        [] { return std::make_shared<Numbered<1>>(); },
      [] { return std::make_shared<Numbered<2>>(); },    [] { return std::make_shared<Numbered<3>>(); },
      [] { return std::make_shared<Numbered<4>>(); },    [] { return std::make_shared<Numbered<5>>(); },
      [] { return std::make_shared<Numbered<6>>(); },    [] { return std::make_shared<Numbered<7>>(); },
      [] { return std::make_shared<Numbered<8>>(); },    [] { return std::make_shared<Numbered<9>>(); },
      [] { return std::make_shared<NumberedNoFace<1>>(); }, [] { return std::make_shared<NumberedNoFace<2>>(); },
      [] { return std::make_shared<NumberedNoFace<3>>(); }, [] { return std::make_shared<NumberedNoFace<4>>(); },
  };
}

// Every object, asked in the order given, answers as dynamic_cast does.
void ExpectCastsAsDynamicCast(const std::vector<std::shared_ptr<Base>>& objects, const std::vector<std::size_t>& order) {
  for (std::size_t at : order) {
    Base* object = objects[at].get();
    Face* expected = dynamic_cast<Face*>(object);
    Face* got = ObjectCast<Face>(object);
    ASSERT_EQ(got, expected) << "object " << at << " (" << typeid(*object).name() << ")";
    if (got) {
      EXPECT_EQ(got->Which(), expected->Which());
    }
    const Base* constObject = object;
    EXPECT_EQ(ObjectCast<const Face>(constObject), expected);
  }
}

TEST(ObjectCastTest, AnswersAsDynamicCastForEveryClassAndObject) {
  // Two objects of each class: a remembered answer must be the distance to
  // the face, not the first object's face.
  std::vector<std::shared_ptr<Base>> objects;
  for (const Make& make : Makers()) {
    objects.push_back(make());
    objects.push_back(make());
  }
  std::vector<std::size_t> order;
  // In turns, each class twice running, then backwards, then shuffled:
  // more classes than the memo has places, so answers are replaced.
  for (std::size_t i = 0; i < objects.size(); ++i) order.push_back(i);
  for (std::size_t i = 0; i < objects.size(); ++i) order.push_back(i), order.push_back(i);
  for (std::size_t i = objects.size(); i-- > 0;) order.push_back(i);
  std::mt19937 random(17);
  for (int round = 0; round < 50; ++round) {
    std::vector<std::size_t> shuffled(objects.size());
    for (std::size_t i = 0; i < shuffled.size(); ++i) shuffled[i] = i;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    order.insert(order.end(), shuffled.begin(), shuffled.end());
  }
  ExpectCastsAsDynamicCast(objects, order);
}

TEST(ObjectCastTest, ADerivedClassIsToldFromItsBase) {
  // The same face at the same place: the derived class is still a type of
  // its own, and a class without the face after one with it answers null.
  auto derived = std::make_shared<Derived>();
  auto base = std::make_shared<FaceAfterOther>();
  auto none = std::make_shared<NoFaceAfterOther>();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ObjectCast<Face>(static_cast<Base*>(derived.get()))->Which(), 7);
    EXPECT_EQ(ObjectCast<Face>(static_cast<Base*>(base.get()))->Which(), 3);
    EXPECT_EQ(ObjectCast<Face>(static_cast<Base*>(none.get())), nullptr);
  }
}

TEST(ObjectCastTest, NullGivesNullAndADowncastAnswersToo) {
  EXPECT_EQ(ObjectCast<Face>(static_cast<Base*>(nullptr)), nullptr);
  auto second = std::make_shared<FaceSecond>();
  auto plain = std::make_shared<Plain>();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ObjectCast<FaceSecond>(static_cast<Base*>(second.get())), second.get());
    EXPECT_EQ(ObjectCast<FaceSecond>(static_cast<Base*>(plain.get())), nullptr);
    EXPECT_EQ(ObjectCast<Base>(static_cast<Face*>(second.get())), static_cast<Base*>(second.get()));
  }
}

// A class that holds the base twice: the one face lies at another
// distance from each of its two bases, so a distance remembered from one
// base must not answer for the other.
struct FirstHalf : Base, Face {
  int Which() const override { return 8; }
};
struct SecondHalf : Base {};
struct TwoBases : FirstHalf, SecondHalf {};

TEST(ObjectCastTest, AnObjectHoldingTheBaseTwiceAnswersForEachOfItsBases) {
  auto both = std::make_shared<TwoBases>();
  Base* first = static_cast<FirstHalf*>(both.get());
  Base* second = static_cast<SecondHalf*>(both.get());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ObjectCast<Face>(first), dynamic_cast<Face*>(first));
    EXPECT_EQ(ObjectCast<Face>(second), dynamic_cast<Face*>(second));
    EXPECT_EQ(ObjectCast<SecondHalf>(second), dynamic_cast<SecondHalf*>(second));
    EXPECT_EQ(ObjectCast<SecondHalf>(first), dynamic_cast<SecondHalf*>(first));
  }
  ASSERT_NE(ObjectCast<Face>(first), nullptr);
  EXPECT_EQ(ObjectCast<Face>(first)->Which(), 8);
}

TEST(ObjectCastTest, EachThreadAnswersAsDynamicCast) {
  std::vector<std::shared_ptr<Base>> objects;
  for (const Make& make : Makers()) objects.push_back(make());
  std::vector<std::size_t> forwards;
  std::vector<std::size_t> backwards;
  for (int round = 0; round < 200; ++round) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
      forwards.push_back(i);
      backwards.push_back(objects.size() - 1 - i);
    }
  }
  std::thread other([&] { ExpectCastsAsDynamicCast(objects, backwards); });
  ExpectCastsAsDynamicCast(objects, forwards);
  other.join();
}

}  // namespace
}  // namespace qv
