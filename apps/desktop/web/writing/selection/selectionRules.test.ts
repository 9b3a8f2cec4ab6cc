import { describe, expect, it } from 'vitest'
import {
  definitionHtml,
  definitionText,
  paragraphHtml,
  selectionActions,
  selectionKind,
  toolbarPlacement,
} from './selectionRules'

describe('selection rules', () => {
  it.each([
    ['transcript', ' photosynthesis ', ['addToNotes', 'bookmark', 'define', 'readAloud', 'simplify']],
    ['personal-notes', 'two words', ['bookmark', 'readAloud', 'simplify', 'writingTools']],
    ['document', 'word', ['addToNotes', 'bookmark', 'define', 'readAloud', 'simplify', 'writingTools']],
    ['pro-notes', 'a b c', ['addToNotes', 'bookmark', 'readAloud', 'simplify']],
  ] as const)('%s, %j', (surface, text, actions) => {
    expect([...selectionActions(surface, selectionKind(text))].sort()).toEqual(actions)
  })

  it('writes escaped HTML for the notes and copies definitions numbered on', () => {
    expect(paragraphHtml('<b>&"x\'')).toBe('<p>&lt;b&gt;&amp;&quot;x&#39;</p>')
    const result = { input: 'x', phonetics: '', type: 'noun', definitions: { '1': 'first <one>', '3': 'third' } }
    expect(definitionHtml(result)).toBe('<p><strong>noun</strong></p><ol><li>first &lt;one&gt;</li><li>third</li></ol>')
    expect(definitionText(result)).toBe('noun\n\n1. first <one>\n2. third')
  })

  it('keeps the toolbar 8 px inside its container', () => {
    const container = new DOMRect(100, 100, 600, 400)
    expect(toolbarPlacement(new DOMRect(100, 300, 20, 16), container, 200)).toEqual({ top: 156, left: 108 })
    expect(toolbarPlacement(new DOMRect(400, 110, 40, 16), container, 200)).toEqual({ top: 8, left: 320 })
    expect(toolbarPlacement(new DOMRect(690, 300, 10, 16), container, 200)).toEqual({ top: 156, left: 492 })
  })
})
