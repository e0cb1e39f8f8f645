/*
 * Keeps one process-wide pointer to the installed hooks; instance() falls back to a static
 * do-nothing UiHooks while none is installed.
 */
#include "data/ui_hooks.h"

namespace zelvik {

namespace {
UiHooks& silentHooks() {
  static UiHooks hooks;
  return hooks;
}
UiHooks* installed = nullptr;
}  // namespace

UiHooks& UiHooks::instance() { return installed ? *installed : silentHooks(); }

void UiHooks::install(UiHooks* hooks) { installed = hooks; }

}  // namespace zelvik
