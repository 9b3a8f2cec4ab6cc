import { mkdtemp } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { build } from 'vite'

const e2eDir = fileURLToPath(new URL('..', import.meta.url))

/** Builds a test-only page (a folder of e2e/ with its own vite.config.ts) into a fresh temporary folder. */
export async function buildTestPage(name) {
  const outDir = await mkdtemp(join(tmpdir(), `talvane-${name}-`))
  await build({ configFile: join(e2eDir, name, 'vite.config.ts'), build: { outDir, emptyOutDir: true } })
  return outDir
}

/** Builds the test-only kit gallery into a fresh temporary folder and returns that folder. */
export function buildGallery() {
  return buildTestPage('gallery')
}
