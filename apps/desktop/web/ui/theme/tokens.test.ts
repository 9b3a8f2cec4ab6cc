import { readFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { cssVarName, themeColourVariables, themeTokens } from './tokens'

const stylesheet = readFileSync(join(dirname(fileURLToPath(import.meta.url)), './theme.css'), 'utf8')

function definedVariables(css: string): Set<string> {
  return new Set([...css.matchAll(/(--color-[a-z0-9-]+)\s*:/g)].map((match) => match[1] ?? ''))
}

function block(css: string, selector: string): string {
  const start = css.indexOf(`\n${selector} {`)
  return css.slice(start, css.indexOf('\n}', start))
}

function leafValues(node: unknown): string[] {
  if (typeof node === 'string') return [node]
  return Object.values(node as Record<string, unknown>).flatMap(leafValues)
}

describe('themeTokens', () => {
  it('holds 116 colour tokens, each reading its own variable', () => {
    const values = leafValues(themeTokens.color)
    expect(values).toHaveLength(116)
    expect(new Set(values).size).toBe(116)
    expect(values.map(cssVarName).sort()).toEqual([...themeColourVariables].sort())
  })

  it.each([
    [themeTokens.color.primary, 'var(--color-primary)'],
    [themeTokens.color['status-warning-subtle'], 'var(--color-status-warning-subtle)'],
    [themeTokens.color.bookmark.red, 'var(--color-bookmark-red)'],
    [themeTokens.color.editor.text['burnt-orange'], 'var(--color-editor-text-burnt-orange)'],
    [themeTokens.color.highlight.teal, 'var(--color-highlight-teal)'],
    [themeTokens.color.speaker[10], 'var(--color-speaker-10)'],
  ])('%s', (token, expected) => {
    expect(token).toBe(expected)
  })
})

describe('stylesheet', () => {
  it('defines every semantic token the script knows', () => {
    const defined = definedVariables(stylesheet)
    expect(themeColourVariables.filter((name) => !defined.has(name))).toEqual([])
  })

  it('gives exactly the 41 theme-dependent tokens a dark value', () => {
    const dark = [...definedVariables(block(stylesheet, '.dark'))]
    expect(dark).toHaveLength(41)
    expect(dark.filter((name) => !themeColourVariables.includes(name))).toEqual([])
  })
})

describe('cssVarName', () => {
  it.each([
    ['var(--color-bookmark-red)', '--color-bookmark-red'],
    ['#fff', '#fff'],
    ['oklch(50% 0.1 20)', 'oklch(50% 0.1 20)'],
    ['', ''],
  ])('%j → %j', (value, expected) => {
    expect(cssVarName(value)).toBe(expected)
  })
})
