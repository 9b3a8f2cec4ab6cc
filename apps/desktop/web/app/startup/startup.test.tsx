import { readFileSync } from 'node:fs'
import { resolve } from 'node:path'
import { render, screen } from '@testing-library/react'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { normaliseEntryPath } from './entryPath'
import { LoadingState } from './LoadingState'
import { applyStoredTheme } from './themeScript'

const indexHtml = readFileSync(resolve(__dirname, '../../index.html'), 'utf8')
const inlineScript = /<script>([\s\S]*?)<\/script>/.exec(indexHtml)?.[1] ?? ''

function runPageScript(stored: string | null, systemDark: boolean, startDark: boolean) {
  localStorage.clear()
  if (stored !== null) localStorage.setItem('qv-theme', stored)
  document.documentElement.classList.toggle('dark', startDark)
  vi.stubGlobal('matchMedia', (query: string) => ({ matches: query === '(prefers-color-scheme: dark)' && systemDark }))
  new Function(inlineScript)()
  return document.documentElement.classList.contains('dark')
}

afterEach(() => {
  vi.unstubAllGlobals()
  document.documentElement.classList.remove('dark')
})

describe('the theme before the first frame', () => {
  const cases = [
    ['light', true, false, false],
    ['light', false, true, false],
    ['dark', false, false, true],
    [null, true, false, true],
    [null, false, false, false],
    ['system', true, false, true],
    ['system', false, false, false],
    ['nonsense', true, false, true],
  ] as const

  it.each(cases)('stored %j, system dark %s (dark before: %s): dark %s', (stored, systemDark, startDark, dark) => {
    expect(runPageScript(stored, systemDark, startDark)).toBe(dark)
    const root = document.createElement('html')
    root.classList.toggle('dark', startDark)
    applyStoredTheme(root, stored, systemDark)
    expect(root.classList.contains('dark')).toBe(dark)
  })

  it('runs before the stylesheet and the main script', () => {
    expect(indexHtml.indexOf('<script>')).toBeLessThan(indexHtml.indexOf('type="module"'))
    expect(indexHtml).toContain('<meta name="color-scheme" content="light dark" />')
    expect(indexHtml).toMatch(/<body>\s*<div id="root"><\/div>\s*<\/body>/)
  })
})

describe('the entry address', () => {
  it.each([
    ['/index.html', '?a=1', '#x', '/?a=1#x'],
    ['/login', '', '', null],
  ])('%s%s%s becomes %s', (pathname, search, hash, expected) => {
    const replaceState = vi.fn()
    normaliseEntryPath({ pathname, search, hash } as Location, { state: null, replaceState } as unknown as History)
    if (expected === null) expect(replaceState).not.toHaveBeenCalled()
    else expect(replaceState).toHaveBeenCalledWith(null, '', expected)
  })
})

describe('the loading state', () => {
  it('shows nothing but is announced', () => {
    render(<LoadingState />)
    const status = screen.getByRole('status', { name: 'Loading' })
    expect(status).toHaveTextContent('Loading…')
    expect(screen.getByText('Loading…')).toHaveClass('sr-only')
  })
})
