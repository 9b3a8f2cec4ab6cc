import { mkdtemp } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { build } from 'vite'

const configFile = fileURLToPath(new URL('../gallery/vite.config.ts', import.meta.url))

/** Builds the test-only kit gallery into a fresh temporary folder and returns that folder. */
export async function buildGallery() {
  const outDir = await mkdtemp(join(tmpdir(), 'talvane-gallery-'))
  await build({ configFile, build: { outDir, emptyOutDir: true } })
  return outDir
}
