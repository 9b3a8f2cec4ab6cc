// A test harness (a TypeScript entry under e2e/) built as one classic script, for a test to
// run in a page of the desktop host (through its automation socket) or of Chromium.
import { build } from 'vite'
import { fileURLToPath } from 'node:url'

const webDir = fileURLToPath(new URL('../../', import.meta.url))

/** Builds the entry (a path relative to e2e/); resolves to its script text. */
export async function buildPageScript(entry) {
  const result = await build({
    root: webDir,
    configFile: false,
    logLevel: 'warn',
    build: {
      write: false,
      minify: false,
      lib: {
        entry: fileURLToPath(new URL(`../${entry}`, import.meta.url)),
        formats: ['iife'],
        name: 'pageScriptBundle',
      },
    },
  })
  const outputs = Array.isArray(result) ? result : [result]
  const chunk = outputs
    .flatMap((output) => /** @type {import('vite').Rollup.RollupOutput} */ (output).output)
    .find((file) => file.type === 'chunk')
  if (!chunk) throw new Error(`${entry} built no script`)
  return chunk.code
}
