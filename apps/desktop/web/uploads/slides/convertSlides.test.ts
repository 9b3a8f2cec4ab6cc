import '../testing/nodeBlobs'
import { resolveObjectURL } from 'node:buffer'
import { URL as NodeURL } from 'node:url'
import { Document, Packer, Paragraph } from 'docx'
import { ApiError } from '../../core/http'
import { setLogThreshold } from '../../core/logger'
import { signInNewAccount, withLocalServer, type LocalServer } from '../../test/localServer'
import { convertSlides } from './convertSlides'

let server: LocalServer
withLocalServer((started) => (server = started))

// Object URLs of Node's own, so the URL handed back can be read again.
const jsdomCreateObjectURL = URL.createObjectURL
beforeAll(async () => {
  URL.createObjectURL = NodeURL.createObjectURL as typeof URL.createObjectURL
  setLogThreshold('silent')
  await signInNewAccount(server, 'Presenter')
})
afterAll(() => {
  URL.createObjectURL = jsdomCreateObjectURL
})

async function bytesAt(url: string): Promise<string> {
  const blob = resolveObjectURL(url)
  if (!blob) throw new Error(`no blob at ${url}`)
  return Buffer.from(await blob.arrayBuffer()).toString('latin1')
}

const sent: string[] = []
const realFetch = globalThis.fetch
beforeEach(() => {
  sent.length = 0
  globalThis.fetch = (input, init) => {
    sent.push(input instanceof Request ? input.url : String(input))
    return realFetch(input, init)
  }
})
afterEach(() => {
  globalThis.fetch = realFetch
})

describe('convertSlides', () => {
  it('has the server turn a document into a PDF, its name sent encoded whatever its letters', async () => {
    const docx = await Packer.toBuffer(new Document({ sections: [{ children: [new Paragraph('Week 3: cells')] }] }))
    const url = await convertSlides(new File([new Uint8Array(docx)], 'Cours n°3 – cellules.DOCX'))
    expect((await bytesAt(url)).startsWith('%PDF-')).toBe(true)
    expect(sent).toHaveLength(1)
    expect(new NodeURL(sent[0]!).searchParams.get('fileName')).toBe('Cours n°3 – cellules.DOCX')
    expect(sent[0]).toContain(`fileName=${encodeURIComponent('Cours n°3 – cellules.DOCX')}`)
  })

  it('goes by the name alone: a PDF is shown as it is, a sheet refused, a fake deck sent and its refusal passed on', async () => {
    const pdfUrl = await convertSlides(new File(['%PDF-1.4 not really a deck'], 'notes.pdf'))
    expect(await bytesAt(pdfUrl)).toBe('%PDF-1.4 not really a deck')
    await expect(convertSlides(new File(['x'], 'sheet.xlsx'))).rejects.toThrow(
      'Unsupported slide file type: sheet.xlsx',
    )
    expect(sent).toEqual([])
    const refused = convertSlides(new File(['%PDF-1.4 a PDF under a deck’s name'], 'Deck.PPTX'))
    await expect(refused).rejects.toBeInstanceOf(ApiError)
    await expect(refused).rejects.toMatchObject({ status: 422 })
    expect(sent).toHaveLength(1)
  })
})
