/**
 * Pasted text keeps its highlighting but not its text colour: every `color` declaration
 * leaves every inline style; `background-color` and the rest stay.
 */
export function stripPastedTextColour(html: string): string {
  if (!html.includes('color')) return html
  const template = document.createElement('template')
  template.innerHTML = html
  for (const element of template.content.querySelectorAll<HTMLElement>('[style]')) {
    if (element.style.getPropertyValue('color') === '') continue
    element.style.removeProperty('color')
  }
  return template.innerHTML
}
