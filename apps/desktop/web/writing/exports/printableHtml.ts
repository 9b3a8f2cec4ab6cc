// What a note may hold, and nothing else: the print window is a page of the app's own origin,
// so a fragment never reaches it as it came.
const allowedTags = new Set([
  'p',
  'h1',
  'h2',
  'h3',
  'h4',
  'h5',
  'h6',
  'strong',
  'b',
  'em',
  'i',
  'u',
  's',
  'del',
  'strike',
  'sup',
  'sub',
  'code',
  'pre',
  'blockquote',
  'ul',
  'ol',
  'li',
  'a',
  'br',
  'hr',
  'img',
  'span',
  'div',
  'mark',
  'label',
  'figure',
  'figcaption',
  'table',
  'thead',
  'tbody',
  'tr',
  'th',
  'td',
])
const allowedAttributes = new Set([
  'href',
  'src',
  'alt',
  'title',
  'style',
  'data-type',
  'data-latex',
  'data-color',
  'data-checked',
  'colspan',
  'rowspan',
  'id',
])
const allowedStyles = new Set([
  'color',
  'background-color',
  'font-size',
  'font-family',
  'font-weight',
  'font-style',
  'text-align',
  'text-decoration',
])
// Elements dropped with everything inside them; other unknown elements keep their content.
const droppedWithContent = new Set([
  'script',
  'style',
  'iframe',
  'object',
  'embed',
  'template',
  'noscript',
  'svg',
  'math',
  'link',
  'meta',
  'base',
  'form',
  'input',
  'button',
  'textarea',
  'select',
])

function safeUrl(value: string, image: boolean): boolean {
  const trimmed = value.trim().toLowerCase()
  if (image)
    return (trimmed.startsWith('data:image/') && !trimmed.startsWith('data:image/svg')) || /^https?:/.test(trimmed)
  return /^(https?:|mailto:)/.test(trimmed)
}

function safeStyle(style: string): string {
  return style
    .split(';')
    .map((part) => part.trim())
    .filter((part) => {
      const colon = part.indexOf(':')
      if (colon === -1) return false
      const name = part.slice(0, colon).trim().toLowerCase()
      const value = part.slice(colon + 1).toLowerCase()
      return allowedStyles.has(name) && !/url\(|expression|@import|\\/.test(value)
    })
    .join('; ')
}

function copyAllowed(source: Node, target: Node, document: Document): void {
  for (const child of Array.from(source.childNodes)) {
    if (child.nodeType === Node.TEXT_NODE) {
      target.appendChild(document.createTextNode(child.textContent ?? ''))
      continue
    }
    if (!(child instanceof Element)) continue
    const tag = child.tagName.toLowerCase()
    if (droppedWithContent.has(tag)) continue
    if (!allowedTags.has(tag)) {
      copyAllowed(child, target, document)
      continue
    }
    const copy = document.createElement(tag)
    for (const attribute of Array.from(child.attributes)) {
      const name = attribute.name.toLowerCase()
      if (!allowedAttributes.has(name)) continue
      if ((name === 'href' || name === 'src') && !safeUrl(attribute.value, name === 'src')) continue
      const value = name === 'style' ? safeStyle(attribute.value) : attribute.value
      if (value !== '') copy.setAttribute(name, value)
    }
    copyAllowed(child, copy, document)
    target.appendChild(copy)
  }
}

/** The fragment with only the elements, attributes, styles and addresses a note can have. */
export function printableHtml(html: string): string {
  const parsed = new DOMParser().parseFromString(html, 'text/html')
  const clean = document.implementation.createHTMLDocument('')
  copyAllowed(parsed.body, clean.body, clean)
  return clean.body.innerHTML
}
