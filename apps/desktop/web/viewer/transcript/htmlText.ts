export { escapeHtml } from '../../writing'

const hexColour = /^#[0-9a-f]{3,8}$/i
const variableColour = /^var\(--[a-z0-9-]+\)$/i
const functionalColour = /^(rgb|rgba|hsl|hsla)\([0-9 .,%/]*\)$/i

/** A colour that may go into an inline style: hex, a CSS variable, or rgb/hsl with numbers only. */
export function sanitizeCssColour(value: string): string | null {
  const colour = value.trim()
  return hexColour.test(colour) || variableColour.test(colour) || functionalColour.test(colour) ? colour : null
}
