#pragma once
// A headless engine with one sound controller, built as a scene builder would, and silent
// test clips.
#include "engine/audio/AudioSource.h"
#include "game/sound/SoundController.h"
#include "tests/support/Harness.h"

#include <vector>

namespace soundtest {

using engine::AudioSource;
using engine::ClipRef;
using game::SoundController;

// Silent clips whose lengths are whole 1/60 s frames, so an end falls on a frame.
inline ClipRef Clip(const char* name, double seconds) {
    return engine::AudioClip::FromFloat(name, 1, 48000,
                                        std::vector<float>(static_cast<size_t>(seconds * 48000)));
}

// A headless engine with one sound controller built as a scene builder would.
struct SoundRig {
    gmtest::Harness h;
    SoundController* sc = nullptr;
    ClipRef effect = Clip("effect", 1.0);
    ClipRef shortEffect = Clip("short", 0.25);
    ClipRef music = Clip("music", 4.0);
    ClipRef stinger = Clip("stinger", 1.5);
    ClipRef roundEnd = Clip("roundEnd", 0.5);
    ClipRef quiet = Clip("quiet", 4.0);
    ClipRef boss = Clip("boss", 4.0);
    ClipRef gameOver = Clip("gameOver", 3.0);
    ClipRef sigh = Clip("sigh", 1.0);

    explicit SoundRig(int sources = 4, float sfx = 1.0f, float musicVolume = 0.8f) {
        h->BeginBuild();
        sc = h->CreateObject("SoundController")->AddComponent<SoundController>();
        sc->AudioSourceInstances = sources;
        sc->StarHorde = {stinger};
        sc->roundEnd = roundEnd;
        sc->DefaultMusic = music;
        sc->quietTimeClip = quiet;
        sc->bossFightMusic = boss;
        sc->GameOverMusic = gameOver;
        sc->LastSigh = sigh;
        // Volumes set before the sources exist are applied when they are created.
        sc->AdjustSound(sfx);
        sc->AdjustMusic(musicVolume);
        h->EndBuild();
    }
    AudioSource* src(int i) const { return sc->audioSources[static_cast<size_t>(i)]; }
    std::vector<bool> Playing() const {
        std::vector<bool> p;
        for (AudioSource* s : sc->audioSources)
            p.push_back(s->isPlaying());
        return p;
    }
    void PlayMusic() {
        sc->Music->SetClip(music);
        sc->StartMusic();
    }
};

} // namespace soundtest
