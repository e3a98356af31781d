#!/usr/bin/env python3
"""The include narrowing on a small tree beside the real engine headers: what each file gets,
that the result compiles, and that a second run changes nothing."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
SCRIPT = os.path.join(HERE, "narrow_engine_includes.py")

FILES = {
    # Holds the engine by reference only.
    "src/feat/Holder.h": """#pragma once

#include "platform/engine/Engine.h"

namespace feat {
class Holder {
 public:
  explicit Holder(vk::engine::Engine& e) : e_(e) {}
  bool Pressed() const;
  float Step() const;

 private:
  vk::engine::Engine& e_;
};
}  // namespace feat
""",
    # Used the whole engine through Holder.h without including it.
    "src/feat/Holder.cpp": """#include "feat/Holder.h"

namespace feat {
bool Pressed(vk::engine::Engine& e) { return e.input.GetKey(vk::engine::Key::Space); }
bool Holder::Pressed() const { return feat::Pressed(e_); }
float Holder::Step() const { return vk::engine::Time::DeltaTime(); }
}  // namespace feat
""",
    # A component that reaches its object through the base's pointer.
    "src/feat/Blink.h": """#pragma once

#include <string>

#include "platform/engine/Engine.h"

namespace feat {
class Blink : public vk::engine::Component {
 public:
  void Tick() override { gameObject->SetActive(!gameObject->ActiveSelf()); }
  std::string label;
};
}  // namespace feat
""",
    # Reaches the engine through an object, never naming it.
    "src/feat/Drop.cpp": """#include "feat/Blink.h"

namespace feat {
void Drop(Blink* b) { b->gameObject->GetEngine().Destroy(b->gameObject); }
}  // namespace feat
""",
    # The standard library it had through the umbrella stays.
    "src/feat/Paths.cpp": """#include "platform/engine/Engine.h"

namespace feat {
std::filesystem::path Where(vk::engine::GameObject* o) { return o->name; }
}  // namespace feat
""",
    # Names in comments and strings are not uses.
    "src/feat/Quiet.h": """#pragma once

#include "platform/engine/Engine.h"

namespace feat {
// Not Engine::Current(): the caller's.
inline const char* kWhat = "Engine::Current().input";
inline vk::engine::Vector3 Up() { return vk::engine::Vector3::Up(); }
}  // namespace feat
""",
    # Never reached the engine: left alone although it speaks of input.
    "src/feat/Plain.cpp": """#include <vector>

struct Box { std::vector<int> input; };
int Count(const Box& b) { return int(b.input.size()); }
""",
}


def run(root, *args):
    return subprocess.run([sys.executable, SCRIPT, "--root", root, *args],
                          capture_output=True, text=True)


class Narrowing(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="narrow-")
        shutil.copytree(os.path.join(REPO, "src/platform/engine"),
                        os.path.join(cls.root, "src/platform/engine"))
        for path, text in FILES.items():
            os.makedirs(os.path.dirname(os.path.join(cls.root, path)), exist_ok=True)
            with open(os.path.join(cls.root, path), "w") as fh:
                fh.write(text)
        cls.first = run(cls.root)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root)

    def read(self, path):
        with open(os.path.join(self.root, path)) as fh:
            return fh.read()

    def includes(self, path):
        return [l for l in self.read(path).splitlines() if l.startswith("#include")]

    def test_each_file_gets_what_it_uses(self):
        self.assertEqual(self.first.returncode, 0, self.first.stderr)
        cases = {
            "src/feat/Holder.h": ['#include "platform/engine/Forward.h"'],
            "src/feat/Holder.cpp": ['#include "feat/Holder.h"',
                                    '#include "platform/engine/EngineCore.h"',
                                    '#include "platform/engine/Time.h"'],
            "src/feat/Blink.h": ["#include <string>", '#include "platform/engine/GameObject.h"'],
            "src/feat/Drop.cpp": ['#include "feat/Blink.h"',
                                  '#include "platform/engine/EngineCore.h"'],
            "src/feat/Paths.cpp": ["#include <filesystem>",
                                   '#include "platform/engine/GameObject.h"'],
            "src/feat/Quiet.h": ['#include "platform/engine/Math.h"'],
        }
        for path, want in cases.items():
            with self.subTest(path=path):
                self.assertEqual(self.includes(path), want)
        self.assertEqual(self.read("src/feat/Plain.cpp"), FILES["src/feat/Plain.cpp"])
        # The umbrella itself stays, for code not yet converted.
        self.assertIn('#include "platform/engine/EngineCore.h"',
                      self.read("src/platform/engine/Engine.h"))

    def test_result_compiles(self):
        for path in ["src/feat/Holder.cpp", "src/feat/Drop.cpp", "src/feat/Paths.cpp", "src/feat/Blink.h",
                     "src/feat/Quiet.h"]:
            with self.subTest(path=path):
                # A header on its own, as the first include of a file.
                unit = '#include "%s"\n' % os.path.join(self.root, path)
                out = subprocess.run(["c++", "-std=c++20", "-fsyntax-only", "-Wall", "-Werror",
                                      "-I", os.path.join(self.root, "src"), "-x", "c++", "-"],
                                     input=unit, capture_output=True, text=True)
                self.assertEqual(out.returncode, 0, out.stderr)

    def test_second_run_changes_nothing(self):
        again = run(self.root, "--check")
        self.assertEqual(again.returncode, 0, again.stdout + again.stderr)
        self.assertEqual(again.stdout, "")


if __name__ == "__main__":
    unittest.main()
