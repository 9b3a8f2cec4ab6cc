import { stripPastedTextColour } from './stripPastedTextColour'

describe('stripPastedTextColour', () => {
  it('keeps the background and drops the text colour', () => {
    const out = stripPastedTextColour('<span style="color: red; background-color: yellow; font-weight: bold">x</span>')
    const span = new DOMParser().parseFromString(out, 'text/html').querySelector('span')!
    expect(span.style.color).toBe('')
    expect(span.style.backgroundColor).toBe('yellow')
    expect(span.style.fontWeight).toBe('bold')
  })

  it('leaves a style that held only a colour empty', () => {
    expect(stripPastedTextColour('<p><span style="color: #123456">x</span></p>')).toBe('<p><span style="">x</span></p>')
  })

  it('leaves HTML without colours as it was', () => {
    const html = '<p style="text-align: center">x</p>'
    expect(stripPastedTextColour(html)).toBe(html)
  })
})
