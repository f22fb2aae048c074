/*
 * Supplies the skeleton the tests pose, play and break: one JSON text and a function that parses
 * it on each call. Tests that need a working skeleton take the parsed data, while loader tests
 * take the text, alter one value and parse the result. Both lean on its exact content, since
 * expected poses and callback times are worked out from its keys and the loader cases address
 * bones, slots and animations by their position in the arrays. New entries therefore go at the end
 * of an array, and changing a number or the order can fail tests in several files.
 */
#pragma once
// Small skeleton files written inline, so each test shows the data it poses.
#include "engine/Error.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tests/support/LogLines.h"

#include <memory>
#include <string>
#include <vector>

namespace skeltest {

// Two bones in a chain (upper at the origin, lower at x = 1 of upper), two slots.
inline const char* kChain = R"({
  "version": 1, "name": "fixture",
  "bones": [
    {"name": "root"},
    {"name": "upper", "parent": "root", "length": 1},
    {"name": "lower", "parent": "upper", "x": 1, "length": 1}
  ],
  "slots": [
    {"name": "a", "bone": "upper", "attachment": "box"},
    {"name": "b", "bone": "lower", "attachment": "dot"}
  ],
  "skins": [
    {"name": "default", "attachments": [
      {"slot": "a", "name": "box", "shapes": [{"type": "box", "x": 0.5, "width": 1, "height": 0.2, "fill": "#ff0000"}]},
      {"slot": "b", "name": "dot", "shapes": [{"type": "ellipse", "rx": 0.1, "ry": 0.1, "fill": "#00ff00"}]},
      {"slot": "b", "name": "ring", "shapes": [{"type": "ellipse", "rx": 0.2, "ry": 0.2, "outline": {"color": "#000000", "width": 0.02}}]}
    ]},
    {"name": "zombie", "attachments": [
      {"slot": "a", "name": "box", "shapes": [{"type": "box", "x": 0.5, "width": 1, "height": 0.3, "fill": "#00ff00"}]},
      {"slot": "b", "name": "hat", "shapes": [{"type": "polygon", "points": [[0,0],[0.2,0],[0.1,0.2]], "fill": "#0000ff"}]}
    ]}
  ],
  "events": [{"name": "hit", "int": 7, "string": "thud"}],
  "animations": [
    {"name": "bend", "duration": 1, "bones": [
      {"bone": "upper", "rotate": [{"t": 0, "angle": 0}, {"t": 1, "angle": 90}]},
      {"bone": "lower", "rotate": [{"t": 0, "angle": 0}, {"t": 1, "angle": 90}]}]},
    {"name": "step", "duration": 2, "bones": [
      {"bone": "upper", "rotate": [{"t": 0, "angle": 10, "curve": "stepped"}, {"t": 1, "angle": 50}, {"t": 2, "angle": 90}]}]},
    {"name": "ease", "duration": 1, "bones": [
      {"bone": "upper", "rotate": [{"t": 0, "angle": 0, "curve": [0.5, 0, 0.5, 1]}, {"t": 1, "angle": 100}]}]},
    {"name": "move", "duration": 1, "bones": [
      {"bone": "lower", "translate": [{"t": 0, "x": 1, "y": 2}], "scale": [{"t": 0, "x": 1.5, "y": 0.5}]}]},
    {"name": "hold30", "duration": 1, "bones": [
      {"bone": "upper", "rotate": [{"t": 0, "angle": 30}], "translate": [{"t": 0, "x": 1, "y": 0}]}]},
    {"name": "hold90", "duration": 1, "bones": [
      {"bone": "upper", "rotate": [{"t": 0, "angle": 90}], "scale": [{"t": 0, "x": 2, "y": 2}]}]},
    {"name": "tick", "duration": 1, "events": [{"t": 0.25, "name": "hit"}, {"t": 0.75, "name": "hit", "int": 9}]},
    {"name": "swap", "duration": 1,
      "slots": [{"slot": "b", "attachment": [{"t": 0, "name": "dot"}, {"t": 0.5, "name": "ring"}, {"t": 0.8, "name": null}]},
                {"slot": "a", "color": [{"t": 0, "color": "#ffffff"}, {"t": 1, "color": "#00000000"}]}],
      "drawOrder": [{"t": 0.5, "order": ["b", "a"]}, {"t": 0.9, "order": null}]}
  ],
  "mix": {"default": 0.2, "pairs": [{"from": "bend", "to": "step", "duration": 0}]}
})";

// Parses anew instead of sharing one result, because callers may write to what they get: a pose
// test changes the setup scale of "lower", which would otherwise leak into other tests. The second
// argument is the file name that error messages begin with, as in "fixture.json: bones[1].x:
// expected a number".
inline std::shared_ptr<engine::SkeletonData> Chain() {
    return engine::SkeletonJson::Parse(kChain, "fixture.json");
}

using LogCapture = gmtest::LogLines;

} // namespace skeltest
