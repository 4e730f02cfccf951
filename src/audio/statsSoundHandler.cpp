/*
 * Resolves the source handle afresh on each enable; if it yields nothing, a debug line names the
 * object instead.
 */
#include "audio/statsSoundHandler.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void statsSoundHandler::OnEnable() {
    if (engine::AudioSource* source = StatsSound.get()) {
        source->Play();
    } else {
        engine::Log::Debug("statsSoundHandler on '" + gameObject().name() + "' has no sound to play");
    }
}
