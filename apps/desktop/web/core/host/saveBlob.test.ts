import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { installFakeHostBridge, type FakeHostBridge } from './testing/fakeHostBridge'
import { FileSaveError, sanitizeFileName, saveBlobWithDialog, saveFromUrl } from './saveBlob'

describe('sanitizeFileName', () => {
  it.each([
    ['Lecture: Week 1/2.docx', 'Lecture- Week 1-2.docx'],
    ['CON.txt', '_CON.txt'],
    ['lpt9', '_lpt9'],
    ['com10.txt', 'com10.txt'],
    ['.pdf', 'download.pdf'],
    ['', 'download'],
    ['   ', 'download'],
    ['Notes . .docx', 'Notes.docx'],
    ['Week 1.2 notes.txt', 'Week 1.2 notes.txt'],
    ['../../etc/passwd', '..-.-etc-passwd'],
    ['C:\\Users\\ada\\notes.docx', 'C--Users-ada-notes.docx'],
    ['tab\there\u0007 bell\u009b.txt', 'tabhere bell.txt'],
    ['line\nbreak\r.pdf', 'linebreak.pdf'],
    ['\u0000\u001f', 'download'],
  ])('%j → %j', (name, cleaned) => {
    expect(sanitizeFileName(name)).toBe(cleaned)
  })

  it('caps a name at 255 bytes, keeping its extension and whole characters', () => {
    const long = `${'é'.repeat(200)}.docx`
    const cleaned = sanitizeFileName(long)
    expect(new TextEncoder().encode(cleaned).length).toBeLessThanOrEqual(255)
    expect(cleaned.endsWith('.docx')).toBe(true)
    expect(cleaned).toBe(`${'é'.repeat(125)}.docx`)
    const hugeExtension = sanitizeFileName(`a.${'x'.repeat(300)}`)
    expect(new TextEncoder().encode(hugeExtension).length).toBe(255)
  })
})

describe('saveBlobWithDialog', () => {
  let bridge: FakeHostBridge
  beforeEach(() => {
    bridge = installFakeHostBridge()
  })
  afterEach(() => bridge.uninstall())

  const blob = () => new Blob(['héllo'], { type: 'text/plain' })

  it('offers the cleaned name with one type filter and writes the bytes to the chosen path', async () => {
    bridge.saveAnswers.push('/home/ada/Documents/Week 1.2 notes.txt')
    await saveBlobWithDialog(blob(), 'Week 1.2 notes.txt')
    const dialog = bridge.calls.find((call) => call.command === 'plugin:dialog|save')
    expect(dialog?.args).toEqual({
      options: { defaultPath: 'Week 1.2 notes.txt', filters: [{ name: 'TXT', extensions: ['txt'] }] },
    })
    const written = bridge.writtenFiles.get('/home/ada/Documents/Week 1.2 notes.txt')
    expect(new TextDecoder().decode(Uint8Array.from(atob(written ?? ''), (c) => c.charCodeAt(0)))).toBe('héllo')
  })

  it('gives a name without an extension no filter, and a cancel writes nothing', async () => {
    await saveBlobWithDialog(blob(), '  ')
    const dialog = bridge.calls.find((call) => call.command === 'plugin:dialog|save')
    expect(dialog?.args).toEqual({ options: { defaultPath: 'download', filters: [] } })
    expect(bridge.writtenFiles.size).toBe(0)
  })

  it('turns a refused write into FileSaveError naming the path', async () => {
    bridge.saveAnswers.push('/etc/notes.docx')
    bridge.failures.set('plugin:fs|write_file', 'path is outside the allowed folders')
    const saving = saveBlobWithDialog(blob(), 'notes.docx')
    await expect(saving).rejects.toBeInstanceOf(FileSaveError)
    await expect(saving).rejects.toMatchObject({
      name: 'FileSaveError',
      message: 'Failed to write file to /etc/notes.docx',
    })
  })
})

describe('saveFromUrl', () => {
  afterEach(() => vi.unstubAllGlobals())

  it('fails with the status when the download is refused, showing no dialog', async () => {
    vi.stubGlobal(
      'fetch',
      vi.fn(async () => new Response('', { status: 403, statusText: '' })),
    )
    await expect(saveFromUrl('http://127.0.0.1:1/file', 'a.pdf')).rejects.toThrow(
      'Download failed: 403 (no status text)',
    )
  })
})
