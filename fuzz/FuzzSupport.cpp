/*
 * Keeps one engine for the whole process over a temporary copy of the shipped configuration.
 * PutAsset overwrites a file in that copy and hands back the engine, so a target writes its input
 * first and then loads it. Files written by earlier inputs stay in place until the process exits.
 */
#include "FuzzSupport.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/MemorySettingsStore.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fuzz {

namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path dir;
    eng::ScriptablePlatform platform{"1.0.0"};
    eng::MemorySettingsStore settings;
    std::unique_ptr<eng::Engine> engine;

    Scratch() {
        eng::logging::Setup("", false);
        std::string pattern = (fs::temp_directory_path() / "trove-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself, so the folder's name is known only after
        // this call.
        if (!mkdtemp(pattern.data())) abort();
        dir = pattern;
        fs::copy(fs::path(TROVE_ASSETS_DIR) / "config", dir / "config", fs::copy_options::recursive);
        eng::EngineServices services;
        services.platform = &platform;
        services.settings = &settings;
        services.assetsDir = dir.string();
        engine = std::make_unique<eng::Engine>(services);
    }
    ~Scratch() {
        // The engine goes before the folder it reads from.
        engine->Shutdown();
        engine.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Scratch& Shared() {
    static Scratch scratch;
    return scratch;
}

}  // namespace

void ForgetLog() {
    eng::logging::Capture().Clear();
}

eng::Engine& PutAsset(std::string_view path, const uint8_t* data, size_t size) {
    Scratch& s = Shared();
    const fs::path file = s.dir / path;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so the check below also catches a write that failed late.
    out.close();
    if (!out) abort();
    return *s.engine;
}

}  // namespace fuzz
