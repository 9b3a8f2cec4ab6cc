#pragma once
#include "context/assets/embedded_assets.h"
#include "framework/core/context.h"

namespace talvane {

using AppContext = framework::Context;

// The application context from fixed data only: nothing is read from disk or
// the environment. Throws on a broken fixed value; start-up turns that into exit 101.
AppContext build_app_context(EmbeddedAssets assets);

// Body of the context-creation thread.
AppContext context_thread_main(EmbeddedAssets assets);

// The window `main` as configured.
framework::WindowConfig main_window_config();

}  // namespace talvane
