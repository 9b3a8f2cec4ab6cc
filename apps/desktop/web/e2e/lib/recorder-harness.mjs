// The recorder harness (e2e/recorder-harness) as one classic script.
import { buildPageScript } from './page-script.mjs'

/** Builds the harness; resolves to its script text, which defines window.recorderHarness. */
export function buildRecorderHarness() {
  return buildPageScript('recorder-harness/harness.ts')
}
