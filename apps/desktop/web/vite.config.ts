import { readFile } from 'node:fs/promises'
import { join } from 'node:path'
import { defineConfig } from 'vitest/config'
import react from '@vitejs/plugin-react'
import tailwindcss from '@tailwindcss/vite'
import type { Plugin } from 'vite'

// The page reads this global before its modules run (core/config/serverAddresses.ts); the
// desktop host defines it from the same two variables.
const globalName = '__TALVANE_SERVERS__'

/** The script that gives a page the servers' addresses of the environment, or null without any. */
export function serverAddressesScript(env: Record<string, string | undefined>): string | null {
  const addresses = {
    ...(env.TALVANE_SERVER_URL ? { apiBaseUrl: env.TALVANE_SERVER_URL } : {}),
    ...(env.TALVANE_COLLAB_URL ? { collabServerUrl: env.TALVANE_COLLAB_URL } : {}),
  }
  if (Object.keys(addresses).length === 0) return null
  // No text of an address can close the script element.
  const json = JSON.stringify(addresses).replace(/</g, '\\u003c')
  return `<script>Object.defineProperty(window, '${globalName}', { value: Object.freeze(${json}), enumerable: false })</script>`
}

/** The page with the script first in its head, before the app's own. */
export function withServerAddresses(html: string, script: string | null): string {
  return script === null ? html : html.replace('<head>', `<head>\n    ${script}`)
}

/**
 * `vite preview` serves the built pages with the addresses of the servers it was started beside
 * (`TALVANE_SERVER_URL`, `TALVANE_COLLAB_URL`), so the guests' pages follow the ports of this run
 * rather than those the build was made with.
 */
export function previewServerAddresses(env: Record<string, string | undefined> = process.env): Plugin {
  return {
    name: 'talvane-preview-server-addresses',
    configurePreviewServer(server) {
      const script = serverAddressesScript(env)
      if (script === null) return
      const index = join(server.config.root, server.config.build.outDir, 'index.html')
      server.middlewares.use((request, response, next) => {
        const path = (request.url ?? '/').split('?')[0] ?? '/'
        // The app's pages, not its files: a route or the index itself.
        if (request.method !== 'GET' || (path !== '/index.html' && /\.[^/]*$/.test(path))) return next()
        readFile(index, 'utf8').then(
          (html) => {
            response.setHeader('Content-Type', 'text/html; charset=utf-8')
            response.setHeader('Cache-Control', 'no-store')
            response.end(withServerAddresses(html, script))
          },
          (error: unknown) => next(error),
        )
      })
    },
  }
}

export default defineConfig({
  plugins: [react(), tailwindcss(), previewServerAddresses()],
  build: { outDir: 'dist', emptyOutDir: true },
  test: {
    environment: 'jsdom',
    globals: true,
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**', 'dist/**', 'e2e/**', 'lint/fixtures/**'],
    setupFiles: ['./test/setup.ts'],
    // Suites run on a busy machine: a test waits for its conditions, not the clock.
    testTimeout: 120_000,
    hookTimeout: 120_000,
  },
})
