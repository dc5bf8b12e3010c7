// Answers the grown-up check of the running screen through its number pad, as a parent would.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "shell/grown_up_gate.h"

namespace ld::testing {

// The check of the running screen, when it is shown.
inline GrownUpGate* ShownGrownUpGate() {
  GrownUpGate* g = GrownUpGate::Active();
  return g && g->gameObject().activeInHierarchy() && GrownUpGate::IsOpen() ? g : nullptr;
}

// Types `answer` on the pad, taps the tick and runs the frames of the close (a right answer lets
// the waiting link go at its end).
inline void TypeOnGrownUpGate(HeadlessBackend& backend, Engine& engine, int answer) {
  GrownUpGate* g = ShownGrownUpGate();
  ASSERT_NE(g, nullptr) << "no grown-up check is shown";
  auto tap = [&](const std::string& key) {
    GameObject* k = g->gameObject().FindDescendant(key);
    ASSERT_NE(k, nullptr) << key;
    backend.Tap(k->WorldPosition());
    engine.Step();
    engine.Step();
  };
  for (char digit : std::to_string(answer)) tap(std::string("Key") + digit);
  tap("KeyEnter");
  for (int i = 0; i < 40; ++i) engine.Step();
}

// The right answer of the question on show.
inline void PassGrownUpGate(HeadlessBackend& backend, Engine& engine) {
  GrownUpGate* g = ShownGrownUpGate();
  ASSERT_NE(g, nullptr) << "no grown-up check is shown";
  TypeOnGrownUpGate(backend, engine, g->iFactorA * g->iFactorB);
}

}  // namespace ld::testing
