import { Packer } from 'docx'
import { unzipSync, strFromU8 } from 'fflate'
import katex from 'katex'
import { afterEach, describe, expect, it } from 'vitest'
import { docxColourFromCss } from './cssColour'
import { notesDocument } from './exportNotesDocx'
import { mathAsLatexText, renderMathForPrint, stripNonEmbeddableImages, wrapImagesWithAltText } from './exportPdf'
import { fitInside, imageFacts } from './imageBytes'
import { printableHtml } from './printableHtml'
import { redPixelsPng } from './testing/fixtureNote'

async function documentXml(html: string): Promise<string> {
  const blob = await Packer.toBlob(notesDocument(html))
  return strFromU8(unzipSync(new Uint8Array(await blob.arrayBuffer()))['word/document.xml'] ?? new Uint8Array())
}

describe('docxColourFromCss', () => {
  afterEach(() => document.documentElement.style.removeProperty('--color-editor-text-red'))

  it.each([
    ['#abc', 'AABBCC'],
    ['#AbCdEf', 'ABCDEF'],
    ['#11223344', '112233'],
    ['#12345', '000000'],
    ['rgb(255, 0, 0)', 'FF0000'],
    ['rgba(0, 128, 255, 0.5)', '0080FF'],
    ['rgb(255 0 0)', '000000'],
    ['Grey', '808080'],
    ['inherit', '000000'],
    ['oklch(62.8% 0.2577 29.23)', 'FF0000'],
    ['var(--color-unknown)', '000000'],
    ['var(--color-unknown, #f00)', 'FF0000'],
  ])('%s → %s', (css, hex) => {
    expect(docxColourFromCss(css)).toBe(hex)
  })

  it('resolves a theme variable to the value the page gives it', () => {
    document.documentElement.style.setProperty('--color-editor-text-red', 'oklch(62.8% 0.21 20)')
    expect(docxColourFromCss('var(--color-editor-text-red)')).toBe('EC3D51')
  })
})

describe('the DOCX document', () => {
  it('writes an empty note as "(No content)"', async () => {
    expect(await documentXml('<p></p><p> </p>')).toContain('(No content)')
    expect(await documentXml('')).toContain('(No content)')
  })

  it('numbers each ordered list on its own and links only web and mail addresses', async () => {
    const xml = await documentXml(
      '<ol><li>a</li><li>b</li></ol><ol><li>c</li></ol>' +
        '<p><a href="https://x.test/">web</a><a href="mailto:a@x.test">mail</a><a href="javascript:void(0)">js</a></p>',
    )
    const numIds = [...xml.matchAll(/<w:numId w:val="(\d+)"\/>/g)].map((match) => match[1])
    expect(numIds).toHaveLength(3)
    expect(numIds[0]).toBe(numIds[1])
    expect(numIds[2]).not.toBe(numIds[0])
    expect(xml.match(/<w:hyperlink /g)).toHaveLength(2)
    expect(xml).toContain('js')
  })

  it('turns pixels into points and keeps an image in proportion', async () => {
    const xml = await documentXml(`<p><span style="font-size: 16px">px</span></p><img src="${redPixelsPng}" alt="">`)
    expect(xml).toContain('<w:sz w:val="24"/>')
    // 8 × 4 pixels stay 2:1 (EMUs of 9525 per pixel).
    expect(xml).toContain('cx="76200" cy="38100"')
  })

  it('replaces an image it cannot read with a marker', async () => {
    const xml = await documentXml('<img src="data:image/png;base64,bm90IGFuIGltYWdl" alt="Broken">')
    expect(xml).toContain('[Image]')
    expect(xml).toContain('[Alt text]: Broken')
  })
})

describe('image facts', () => {
  it('reads the type from the bytes, not the claimed type', () => {
    const png = Uint8Array.from(atob(redPixelsPng.split(',')[1] ?? ''), (c) => c.charCodeAt(0))
    expect(imageFacts(png)).toEqual({ type: 'png', width: 8, height: 4 })
    expect(imageFacts(new Uint8Array([0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 3, 0, 5, 0]))).toEqual({
      type: 'gif',
      width: 3,
      height: 5,
    })
    expect(imageFacts(new Uint8Array([1, 2, 3]))).toBeNull()
    expect(fitInside(1600, 400)).toEqual({ width: 400, height: 100 })
    expect(fitInside(100, 900)).toEqual({ width: 33, height: 300 })
  })
})

describe('the PDF fragments', () => {
  it('shows formulas as their source, or typeset for print with errors drawn', () => {
    const html =
      '<p><span data-type="inline-math" data-latex="x^2"></span></p><div data-type="block-math" data-latex="\\frac{"></div>'
    expect(mathAsLatexText(html)).toContain('$x^2$')
    expect(mathAsLatexText(html)).toContain('$$\\frac{$$')
    expect(mathAsLatexText('<p>plain</p>')).toBe('<p>plain</p>')
    const printed = renderMathForPrint(html, katex)
    expect(printed).toContain('class="katex"')
    expect(printed).toContain('katex-error')
  })

  it('captions images with their alt text and drops those a PDF cannot embed', () => {
    const html = `<img src="${redPixelsPng}" alt=" Diagram "><img src="https://x.test/a.png" alt="Remote"><img src="data:image/gif;base64,R0lG">`
    const wrapped = wrapImagesWithAltText(html)
    expect(wrapped.match(/<figure/g)).toHaveLength(2)
    expect(wrapped).toContain(
      '<figcaption style="font-size: 9pt; color: #666666; font-style: italic; margin-top: 3px">Diagram</figcaption>',
    )
    const stripped = stripNonEmbeddableImages(wrapped)
    expect(stripped.match(/<img/g)).toHaveLength(1)
    expect(stripped).toContain('Remote')
    expect(wrapImagesWithAltText('<p>no images</p>')).toBe('<p>no images</p>')
  })

  it('hands the print window only what a note can hold', () => {
    const clean = printableHtml(
      '<p onclick="x()" style="color: red; position: fixed; background-color: url(x)">Hi<script>alert(1)</script></p>' +
        '<a href="javascript:alert(1)">bad</a><a href="https://x.test/">good</a>' +
        '<img src="x" onerror="alert(1)"><img src="data:image/svg+xml;base64,AA"><iframe src="https://x.test"></iframe>' +
        '<custom-tag><em>kept</em></custom-tag><span data-type="inline-math" data-latex="x^2"></span>',
    )
    expect(clean).toBe(
      '<p style="color: red">Hi</p><a>bad</a><a href="https://x.test/">good</a><img><img>' +
        '<em>kept</em><span data-type="inline-math" data-latex="x^2"></span>',
    )
  })
})
