import { focusMainContent } from './focus-main-content'

afterEach(() => document.body.replaceChildren())

describe('focusMainContent', () => {
  it('returns false and moves no focus without a main region', () => {
    const button = document.createElement('button')
    document.body.append(button)
    button.focus()
    expect(focusMainContent()).toBe(false)
    expect(document.activeElement).toBe(button)
  })

  it('focuses the main region when it can take focus', () => {
    const main = document.createElement('main')
    main.id = 'main-content'
    main.tabIndex = -1
    document.body.append(main)
    expect(focusMainContent()).toBe(true)
    expect(document.activeElement).toBe(main)
  })

  it('returns false when the region cannot take focus', () => {
    const main = document.createElement('main')
    main.id = 'main-content'
    document.body.append(main)
    expect(focusMainContent()).toBe(false)
  })
})
