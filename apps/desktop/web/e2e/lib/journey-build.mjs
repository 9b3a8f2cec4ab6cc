// A production build of the front end whose baked-in API address is the journey's server.
import { mkdtemp } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { build } from 'vite'

const webDir = fileURLToPath(new URL('../../', import.meta.url))

export async function buildFrontEnd(apiBaseUrl, outDir) {
  const target = outDir ?? (await mkdtemp(join(tmpdir(), 'talvane-journey-dist-')))
  // The environment wins over the .env files, as in any Vite build.
  process.env.VITE_API_BASE_URL = apiBaseUrl
  await build({
    root: webDir,
    configFile: join(webDir, 'vite.config.ts'),
    logLevel: 'warn',
    build: { outDir: target, emptyOutDir: true, chunkSizeWarningLimit: 4096 },
  })
  return target
}
