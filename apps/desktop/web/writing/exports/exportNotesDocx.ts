import {
  AlignmentType,
  BorderStyle,
  Document,
  ExternalHyperlink,
  HeadingLevel,
  ImageRun,
  LevelFormat,
  Packer,
  Paragraph,
  ShadingType,
  TextRun,
  type IRunOptions,
  type ParagraphChild,
} from 'docx'
import { saveBlob } from '../../core/host'
import { createLogger } from '../../core/logger'
import { docxColourFromCss, isResolvableColour } from './cssColour'
import { dataUrlBytes, fitInside, imageFacts } from './imageBytes'

const log = createLogger('exportNotes')

export const docxNumberingReference = 'default-numbering'
const linkSchemes = ['http:', 'https:', 'mailto:']

interface RunFormat {
  bold?: boolean
  italics?: boolean
  underline?: boolean
  strike?: boolean
  superScript?: boolean
  subScript?: boolean
  color?: string
  size?: number
  font?: string
  highlight?: string
  link?: string
}

/** State of one conversion: each ordered list gets its own numbering instance. */
interface Walk {
  lists: number
}

/** Whether an address may become a link in the document. */
function isLinkable(href: string): boolean {
  try {
    return linkSchemes.includes(new URL(href).protocol)
  } catch {
    return false
  }
}

function styleDeclarations(element: Element): Map<string, string> {
  const declarations = new Map<string, string>()
  for (const part of (element.getAttribute('style') ?? '').split(';')) {
    const colon = part.indexOf(':')
    if (colon === -1) continue
    declarations.set(part.slice(0, colon).trim().toLowerCase(), part.slice(colon + 1).trim())
  }
  return declarations
}

/** A CSS font size in half-points: points as they are, pixels at 0.75 pt each. */
function halfPoints(value: string): number | undefined {
  const match = /^([\d.]+)\s*(pt|px)?$/i.exec(value.trim())
  if (!match) return undefined
  const points = Number(match[1]) * (match[2]?.toLowerCase() === 'px' ? 0.75 : 1)
  return Number.isFinite(points) && points > 0 ? Math.round(points * 2) : undefined
}

function formatOf(element: Element, inherited: RunFormat): RunFormat {
  const format = { ...inherited }
  switch (element.tagName.toLowerCase()) {
    case 'strong':
    case 'b':
      format.bold = true
      break
    case 'em':
    case 'i':
      format.italics = true
      break
    case 'u':
      format.underline = true
      break
    case 's':
    case 'del':
    case 'strike':
      format.strike = true
      break
    case 'sup':
      format.superScript = true
      break
    case 'sub':
      format.subScript = true
      break
    case 'code':
      format.font = 'Courier New'
      break
    case 'a': {
      const href = element.getAttribute('href')
      if (href && isLinkable(href)) {
        format.link = href
        format.color = '8F4D77'
        format.underline = true
      }
      break
    }
    case 'mark':
      if (element.hasAttribute('data-color') || element.hasAttribute('style')) format.highlight = 'FFFF00'
      break
  }
  const style = styleDeclarations(element)
  const colour = style.get('color')
  if (colour !== undefined && isResolvableColour(colour)) format.color = docxColourFromCss(colour)
  const background = style.get('background-color')
  if (background !== undefined && isResolvableColour(background)) format.highlight = docxColourFromCss(background)
  const size = style.get('font-size')
  if (size !== undefined) format.size = halfPoints(size) ?? format.size
  const family = style.get('font-family')
  if (family !== undefined) {
    const first = family
      .split(/[,;]/)[0]
      ?.trim()
      .replace(/^['"]|['"]$/g, '')
    if (first) format.font = first
  }
  return format
}

function textRun(text: string, format: RunFormat): ParagraphChild {
  const options: IRunOptions = {
    text,
    bold: format.bold,
    italics: format.italics,
    underline: format.underline ? {} : undefined,
    strike: format.strike,
    superScript: format.superScript,
    subScript: format.subScript,
    color: format.color,
    size: format.size,
    font: format.font,
    shading: format.highlight
      ? { type: ShadingType.SOLID, color: format.highlight, fill: format.highlight }
      : undefined,
    style: format.link ? 'Hyperlink' : undefined,
  }
  const run = new TextRun(options)
  return format.link ? new ExternalHyperlink({ link: format.link, children: [run] }) : run
}

function latexText(element: Element): string {
  const latex = element.getAttribute('data-latex') ?? ''
  return element.getAttribute('data-type') === 'block-math' ? `$$${latex}$$` : `$${latex}$`
}

function inlineRuns(node: Node, format: RunFormat, runs: ParagraphChild[] = []): ParagraphChild[] {
  if (node.nodeType === Node.TEXT_NODE) {
    const text = node.textContent ?? ''
    if (text !== '') runs.push(textRun(text, format))
    return runs
  }
  if (!(node instanceof Element)) return runs
  if (node.hasAttribute('data-latex')) {
    runs.push(textRun(latexText(node), format))
    return runs
  }
  if (node.tagName.toLowerCase() === 'br') {
    runs.push(new TextRun({ break: 1 }))
    return runs
  }
  const own = formatOf(node, format)
  for (const child of Array.from(node.childNodes)) inlineRuns(child, own, runs)
  return runs
}

const greyItalic = (text: string, color: string) => new TextRun({ text, italics: true, color })

function imageParagraphs(element: Element): Paragraph[] {
  const src = element.getAttribute('src') ?? ''
  const alt = (element.getAttribute('alt') ?? '').trim()
  if (!src.startsWith('data:image')) return []
  const paragraphs: Paragraph[] = []
  try {
    const bytes = dataUrlBytes(src)
    const facts = imageFacts(bytes)
    if (!facts) throw new Error('unknown image type')
    paragraphs.push(
      new Paragraph({
        children: [
          new ImageRun({
            type: facts.type,
            data: bytes,
            transformation: fitInside(facts.width, facts.height),
            altText: alt ? { name: alt, description: alt, title: alt } : undefined,
          }),
        ],
      }),
    )
  } catch (error) {
    log.warn('Failed to fetch image for DOCX export', error)
    paragraphs.push(new Paragraph({ children: [greyItalic('[Image]', '999999')] }))
  }
  if (alt) paragraphs.push(new Paragraph({ children: [greyItalic(`[Alt text]: ${alt}`, '666666')] }))
  return paragraphs
}

function alignmentOf(element: Element) {
  const style = element.getAttribute('style') ?? ''
  if (style.includes('text-align: center')) return AlignmentType.CENTER
  if (style.includes('text-align: right')) return AlignmentType.RIGHT
  if (style.includes('text-align: justify')) return AlignmentType.JUSTIFIED
  return undefined
}

const headingLevels = {
  h1: HeadingLevel.HEADING_1,
  h2: HeadingLevel.HEADING_2,
  h3: HeadingLevel.HEADING_3,
  h4: HeadingLevel.HEADING_4,
  h5: HeadingLevel.HEADING_4,
  h6: HeadingLevel.HEADING_4,
} as const

const quoteFrame = {
  indent: { left: 720 },
  border: { left: { style: BorderStyle.SINGLE, size: 6, color: '999999', space: 8 } },
}

function blockParagraphs(node: Node, walk: Walk): Paragraph[] {
  if (node.nodeType === Node.TEXT_NODE) {
    const text = (node.textContent ?? '').trim()
    return text ? [new Paragraph({ children: [new TextRun(text)] })] : []
  }
  if (!(node instanceof Element)) return []
  if (node.hasAttribute('data-latex')) {
    const block = node.getAttribute('data-type') === 'block-math'
    return [
      new Paragraph({ alignment: block ? AlignmentType.CENTER : undefined, children: [new TextRun(latexText(node))] }),
    ]
  }
  const tag = node.tagName.toLowerCase()
  const children = Array.from(node.childNodes)
  const childElements = Array.from(node.children)
  if (tag in headingLevels)
    return [
      new Paragraph({ heading: headingLevels[tag as keyof typeof headingLevels], children: inlineRuns(node, {}) }),
    ]
  switch (tag) {
    case 'p':
      return [new Paragraph({ alignment: alignmentOf(node), children: inlineRuns(node, {}) })]
    case 'blockquote':
      return children.flatMap((child) => {
        if (child instanceof Element) return [new Paragraph({ ...quoteFrame, children: inlineRuns(child, {}) })]
        const text = child.nodeType === Node.TEXT_NODE ? (child.textContent ?? '').trim() : ''
        return text ? [new Paragraph({ ...quoteFrame, children: [greyItalic(text, '666666')] })] : []
      })
    case 'ul':
      return childElements.map((item) => new Paragraph({ bullet: { level: 0 }, children: inlineRuns(item, {}) }))
    case 'ol': {
      const instance = walk.lists++
      return childElements.map(
        (item) =>
          new Paragraph({
            numbering: { reference: docxNumberingReference, level: 0, instance },
            children: inlineRuns(item, {}),
          }),
      )
    }
    case 'pre':
      return [
        new Paragraph({
          shading: { type: ShadingType.SOLID, color: 'F4F4F4', fill: 'F4F4F4' },
          children: [new TextRun({ text: node.textContent ?? '', font: 'Courier New', size: 20 })],
        }),
      ]
    case 'hr':
      return [new Paragraph({ border: { bottom: { style: BorderStyle.SINGLE, size: 1, color: 'CCCCCC', space: 1 } } })]
    case 'br':
      return [new Paragraph({})]
    case 'img':
      return imageParagraphs(node)
    case 'div':
    case 'span':
    case 'section':
    case 'article':
    case 'main':
    case 'body':
      return children.flatMap((child) => blockParagraphs(child, walk))
    default:
      return children.length > 0 ? [new Paragraph({ children: inlineRuns(node, {}) })] : []
  }
}

/** The DOCX paragraphs of an HTML fragment (a note, a transcript, a caption document). */
export function docxParagraphsFromHtml(html: string): Paragraph[] {
  const body = new DOMParser().parseFromString(html, 'text/html').body
  const walk: Walk = { lists: 0 }
  // Empty paragraphs alone are no content.
  const hasContent = (body.textContent ?? '').trim() !== '' || body.querySelector('img, hr, [data-latex]') !== null
  const paragraphs = hasContent ? Array.from(body.childNodes).flatMap((node) => blockParagraphs(node, walk)) : []
  return paragraphs.length > 0 ? paragraphs : [new Paragraph({ children: [new TextRun('(No content)')] })]
}

/** The whole document: Calibri 12 pt, 6 pt after each paragraph, one decimal numbering for ordered lists. */
export function notesDocument(html: string): Document {
  return new Document({
    styles: {
      default: { document: { run: { font: 'Calibri', size: 24 }, paragraph: { spacing: { after: 120 } } } },
    },
    numbering: {
      config: [
        {
          reference: docxNumberingReference,
          levels: [
            {
              level: 0,
              format: LevelFormat.DECIMAL,
              text: '%1.',
              alignment: AlignmentType.START,
              style: { paragraph: { indent: { left: 720, hanging: 360 } } },
            },
          ],
        },
      ],
    },
    sections: [{ children: docxParagraphsFromHtml(html) }],
  })
}

/** Converts the HTML to DOCX and saves it, adding ".docx" unless the name has it. */
export async function exportNotesDocx(html: string, fileName: string): Promise<void> {
  const blob = await Packer.toBlob(notesDocument(html))
  await saveBlob(blob, fileName.endsWith('.docx') ? fileName : `${fileName}.docx`)
}
