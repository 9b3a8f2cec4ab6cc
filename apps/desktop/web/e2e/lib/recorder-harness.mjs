// The recorder harness (e2e/recorder-harness) as one classic script, for a test to run in a
// page of the desktop host (through its automation socket) or of Chromium.
import { build } from 'vite'
import { fileURLToPath } from 'node:url'

const webDir = fileURLToPath(new URL('../../', import.meta.url))

/** Builds the harness; resolves to its script text, which defines window.recorderHarness. */
export async function buildRecorderHarness() {
  const result = await build({
    root: webDir,
    configFile: false,
    logLevel: 'warn',
    build: {
      write: false,
      minify: false,
      lib: { entry: fileURLToPath(new URL('../recorder-harness/harness.ts', import.meta.url)), formats: ['iife'], name: 'recorderHarnessBundle' },
    },
  })
  const outputs = Array.isArray(result) ? result : [result]
  const chunk = outputs.flatMap((output) => output.output).find((file) => file.type === 'chunk')
  if (!chunk) throw new Error('the recorder harness built no script')
  return chunk.code
}
