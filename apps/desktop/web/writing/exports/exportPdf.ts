import { saveBlob } from '../../core/host'
import { createLogger } from '../../core/logger'
import { isDesktop } from '../../core/platform'
import { lazyModule } from '../../core/host/lazyModule'
import { katexOptions } from '../../notes'
import { printableHtml } from './printableHtml'

const log = createLogger('exportPdf')

export const pdfElementStyles = {
  h1: { fontSize: 20, bold: true, margin: [0, 0, 0, 6] },
  h2: { fontSize: 16, bold: true, margin: [0, 0, 0, 5] },
  h3: { fontSize: 13, bold: true, margin: [0, 0, 0, 4] },
  blockquote: { italics: true, color: '#666666', margin: [10, 0, 0, 0] },
  code: { font: 'Courier', background: '#F4F4F4' },
  pre: { font: 'Courier', background: '#F4F4F4', margin: [0, 4, 0, 4] },
  a: { color: '#8F4D77' },
  figcaption: { fontSize: 9, italics: true, color: '#666666', margin: [0, 0, 0, 6] },
}
export const pdfDefaultStyle = { font: 'Roboto', fontSize: 11, lineHeight: 1.4, color: '#333333' }
export const embeddableImagePrefixes = ['data:image/png', 'data:image/jpeg', 'data:image/jpg']

const printStylesheet = `
body { font-family: 'Segoe UI', Tahoma, Geneva, Verdana, sans-serif; font-size: 11pt; line-height: 1.6; color: #333; max-width: 800px; margin: 0 auto; padding: 40px; }
h1 { font-size: 20pt; margin-bottom: 8pt; }
h2 { font-size: 16pt; margin-bottom: 6pt; }
h3 { font-size: 13pt; margin-bottom: 4pt; }
p { margin-bottom: 6pt; }
ul, ol { margin-bottom: 6pt; padding-left: 20pt; }
blockquote { border-left: 3px solid #ccc; padding-left: 10pt; margin-left: 0; color: #666; }
code { font-family: 'Courier New', monospace; background: #f4f4f4; padding: 2px 4px; border-radius: 3px; }
pre { font-family: 'Courier New', monospace; background: #f4f4f4; padding: 10pt; border-radius: 5px; overflow-x: auto; }
img { max-width: 100%; }
figure { display: block; }
a { color: #8f4d77; }
mark { background: #ffe066; padding: 1px 3px; }
@media print { body { padding: 0; } }
`

function parse(html: string): HTMLElement {
  return new DOMParser().parseFromString(html, 'text/html').body
}

const mathSource = (element: Element) => {
  const latex = element.getAttribute('data-latex') ?? ''
  return element.getAttribute('data-type') === 'block-math' ? `$$${latex}$$` : `$${latex}$`
}

/** Every formula typeset by KaTeX (the print window's path). */
export function renderMathForPrint(html: string, katex: typeof import('katex').default): string {
  const body = parse(html)
  for (const element of Array.from(body.querySelectorAll('[data-latex]'))) {
    try {
      element.innerHTML = katex.renderToString(element.getAttribute('data-latex') ?? '', {
        ...katexOptions,
        displayMode: element.getAttribute('data-type') === 'block-math',
      })
    } catch (error) {
      log.warn('Failed to render math for PDF export', error)
      element.textContent = mathSource(element)
    }
  }
  return body.innerHTML
}

/** Every formula as its LaTeX source between dollar signs (the desktop's path). */
export function mathAsLatexText(html: string): string {
  if (!html.includes('data-latex')) return html
  const body = parse(html)
  for (const element of Array.from(body.querySelectorAll('[data-latex]'))) element.textContent = mathSource(element)
  return body.innerHTML
}

/** Images with alternative text as figures captioned with it. */
export function wrapImagesWithAltText(html: string): string {
  if (!/<img/i.test(html)) return html
  const body = parse(html)
  for (const image of Array.from(body.querySelectorAll('img'))) {
    const alt = (image.getAttribute('alt') ?? '').trim()
    if (alt === '') continue
    const figure = body.ownerDocument.createElement('figure')
    figure.setAttribute('style', 'margin: 0 0 8pt 0')
    image.replaceWith(figure)
    figure.append(image)
    const caption = body.ownerDocument.createElement('figcaption')
    caption.setAttribute('style', 'font-size: 9pt; color: #666666; font-style: italic; margin-top: 3px')
    caption.textContent = alt
    figure.append(caption)
  }
  return body.innerHTML
}

/** Without the images a PDF cannot embed (anything but PNG and JPEG data). */
export function stripNonEmbeddableImages(html: string): string {
  if (!/<img/i.test(html)) return html
  const body = parse(html)
  let removed = 0
  for (const image of Array.from(body.querySelectorAll('img'))) {
    const src = (image.getAttribute('src') ?? '').toLowerCase()
    if (embeddableImagePrefixes.some((prefix) => src.startsWith(prefix))) continue
    image.remove()
    removed += 1
  }
  if (removed > 0) log.warn(`Stripped ${removed} non-embeddable image(s) from PDF export`)
  return body.innerHTML
}

type HtmlToPdfmake = typeof import('html-to-pdfmake').default

export function buildPdfDocument(htmlToPdfmake: HtmlToPdfmake, html: string, title: string): object {
  return {
    info: { title },
    content: htmlToPdfmake(stripNonEmbeddableImages(html), {
      window,
      defaultStyles: pdfElementStyles,
      ignoreFontFamily: true,
    }),
    defaultStyle: pdfDefaultStyle,
  }
}

export const loadHtmlToPdfmake = lazyModule(async () => (await import('html-to-pdfmake')).default)

export const loadPdfmake = lazyModule(async () => {
  const [pdfmake, vfs, courier] = await Promise.all([
    import('pdfmake/build/pdfmake'),
    import('pdfmake/build/vfs_fonts'),
    import('pdfmake/build/standard-fonts/Courier'),
  ])
  const pdfMake = pdfmake.default
  pdfMake.addVirtualFileSystem(vfs.default)
  pdfMake.addFontContainer(courier.default)
  return pdfMake
})

export async function createPdfBlob(html: string, title: string): Promise<Blob> {
  const [htmlToPdfmake, pdfMake] = await Promise.all([loadHtmlToPdfmake(), loadPdfmake()])
  const blob = await pdfMake.createPdf(buildPdfDocument(htmlToPdfmake, html, title)).getBlob()
  return blob.type === 'application/pdf' ? blob : new Blob([blob], { type: 'application/pdf' })
}

const loadKatex = lazyModule(async () => {
  const [katex, stylesheet] = await Promise.all([import('katex'), import('katex/dist/katex.min.css?inline')])
  return { katex: katex.default, stylesheet: stylesheet.default }
})

/** The browser's path: a print window holding the cleaned fragment, formulas typeset. */
async function printInWindow(html: string, fileName: string): Promise<void> {
  const printWindow = window.open('', '_blank')
  if (!printWindow) return
  let body = printableHtml(html)
  let mathStylesheet = ''
  if (body.includes('data-latex')) {
    const { katex, stylesheet } = await loadKatex()
    body = renderMathForPrint(body, katex)
    mathStylesheet = stylesheet
  }
  const page = printWindow.document
  page.open()
  page.write(
    `<!DOCTYPE html><html><head><meta charset="utf-8"><title></title><style>${printStylesheet}${mathStylesheet}</style></head><body>${wrapImagesWithAltText(body)}</body></html>`,
  )
  page.close()
  page.title = fileName
  const print = () => {
    printWindow.print()
    printWindow.close()
  }
  if (page.readyState === 'complete') print()
  else printWindow.addEventListener('load', print, { once: true })
}

/** Exports the fragment as PDF: built and saved on the desktop, printed from a window in a browser. */
export async function exportPdf(html: string, fileName: string): Promise<void> {
  if (!isDesktop) {
    await printInWindow(html, fileName)
    return
  }
  const blob = await createPdfBlob(wrapImagesWithAltText(mathAsLatexText(html)), fileName)
  await saveBlob(blob, fileName.endsWith('.pdf') ? fileName : `${fileName}.pdf`)
}
