// The recorder harness (e2e/recorder-harness) as one classic script, and the desktop host
// with a PulseAudio sine as its microphone and the harness loaded in its main page.
import { createHostSandbox, evalInWindow, startHost, startPulseAudio, waitForMainPage } from './desktop-host.mjs'
import { buildPageScript } from './page-script.mjs'

/** Builds the harness; resolves to its script text, which defines window.recorderHarness. */
export function buildRecorderHarness() {
  return buildPageScript('recorder-harness/harness.ts')
}

/**
 * Starts the host of `buildDir` with the harness loaded; `inMain` runs script in its main page,
 * `pulse` is its sound server.
 */
export async function startRecorderHost(buildDir, { sineHz = 440 } = {}) {
  const harness = await buildRecorderHarness()
  const sandbox = await createHostSandbox()
  const pulse = await startPulseAudio(sandbox, { sineHz })
  const host = startHost(buildDir, sandbox)
  const inMain = (body) => evalInWindow(sandbox, body)
  const stop = async () => {
    await host.stop()
    await pulse.stop()
    await sandbox.remove()
  }
  try {
    await waitForMainPage(sandbox)
    await inMain(`${harness}\nreturn true`)
  } catch (error) {
    await stop()
    throw error
  }
  return { host, inMain, pulse, stop }
}

/**
 * Script for a page of the host: a small square whose colour changes on every animation
 * frame, so a screen recording has something new in each frame (the host sends a still
 * screen only once a second) while the page itself stays cheap to paint. The page counts
 * its changes in window.changingPagePaints.
 */
export const changingPageScript = `
  const layer = document.createElement('div')
  layer.style.cssText = 'position:fixed;left:16px;top:16px;width:96px;height:96px;z-index:2147483647;pointer-events:none'
  document.body.append(layer)
  let hue = 0
  // How many times it has changed, for a bench to tell a slow page from a slow recording.
  window.changingPagePaints = 0
  const paint = () => {
    hue = (hue + 7) % 360
    layer.style.background = 'hsl(' + hue + ', 80%, 50%)'
    window.changingPagePaints += 1
    requestAnimationFrame(paint)
  }
  paint()
  return true`
