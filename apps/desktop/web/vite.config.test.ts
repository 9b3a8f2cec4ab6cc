// @vitest-environment node
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { preview } from 'vite'
import { previewServerAddresses, serverAddressesScript, withServerAddresses } from './vite.config'

const page = '<!doctype html>\n<html>\n  <head>\n    <title>Talvane</title>\n  </head>\n  <body></body>\n</html>\n'

describe('the server addresses of the preview', () => {
  it.each([
    [{}, null],
    [{ TALVANE_SERVER_URL: 'http://127.0.0.1:9000' }, { apiBaseUrl: 'http://127.0.0.1:9000' }],
    [
      { TALVANE_SERVER_URL: 'http://127.0.0.1:9000', TALVANE_COLLAB_URL: 'ws://127.0.0.1:9001' },
      { apiBaseUrl: 'http://127.0.0.1:9000', collabServerUrl: 'ws://127.0.0.1:9001' },
    ],
    [{ TALVANE_COLLAB_URL: 'ws://127.0.0.1:9001', TALVANE_SERVER_URL: '' }, { collabServerUrl: 'ws://127.0.0.1:9001' }],
  ])('%j gives the page %j', (env, addresses) => {
    const script = serverAddressesScript(env)
    if (addresses === null) return expect(script).toBeNull()
    const window = {} as Record<string, unknown>
    new Function('window', script!.replace(/^<script>|<\/script>$/g, ''))(window)
    expect(window.__TALVANE_SERVERS__).toEqual(addresses)
  })

  it('goes first in the head, and an address holding markup stays inside it', () => {
    const script = serverAddressesScript({ TALVANE_SERVER_URL: 'http://x/</script><script>alert(1)//' })!
    expect(script.match(/<\/script>/g)).toHaveLength(1)
    expect(withServerAddresses(page, script)).toContain(`<head>\n    ${script}\n    <title>`)
  })

  it('is served with every page of the app by vite preview, and not with its files', async () => {
    const root = await mkdtemp(join(tmpdir(), 'talvane-preview-'))
    await mkdir(join(root, 'dist', 'assets'), { recursive: true })
    await writeFile(join(root, 'dist', 'index.html'), page)
    await writeFile(join(root, 'dist', 'assets', 'app.js'), 'export {}\n')
    const server = await preview({
      root,
      configFile: false,
      logLevel: 'silent',
      build: { outDir: 'dist' },
      preview: { host: '127.0.0.1', port: 0 },
      plugins: [previewServerAddresses({ TALVANE_SERVER_URL: 'http://127.0.0.1:9123' })],
    })
    try {
      const base = server.resolvedUrls!.local[0]!.replace(/\/$/, '')
      for (const path of ['/', '/join/live-1', '/index.html']) {
        const html = await (await fetch(base + path)).text()
        expect({ path, given: html.includes('"apiBaseUrl":"http://127.0.0.1:9123"') }).toEqual({ path, given: true })
      }
      expect(await (await fetch(`${base}/assets/app.js`)).text()).toBe('export {}\n')
    } finally {
      await server.close()
      await rm(root, { recursive: true, force: true })
    }
  })
})
