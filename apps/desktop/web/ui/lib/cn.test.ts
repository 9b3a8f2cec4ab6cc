import { cn } from './cn'

describe('cn', () => {
  it.each([
    [['px-4 text-sm', 'px-2'], 'text-sm px-2'],
    [['text-micro', 'text-sm'], 'text-sm'],
    [['text-sm', 'text-mini'], 'text-mini'],
    [['text-micro', 'text-surface-dark'], 'text-micro text-surface-dark'],
    [['text-surface-dark', 'text-primary'], 'text-primary'],
    [['bg-primary', 'bg-primary/15'], 'bg-primary/15'],
    [['h-10', 'h-14 w-full'], 'h-14 w-full'],
    [['sm:max-w-md', 'sm:max-w-3xl'], 'sm:max-w-3xl'],
    [['xs:px-2', 'xs:px-3', 'px-1'], 'xs:px-3 px-1'],
    [['text-xs/relaxed', 'text-sm'], 'text-sm'],
  ])('merges %j into %s', (inputs, expected) => {
    expect(cn(...inputs)).toBe(expected)
  })

  it('flattens lists, keeps true map entries and drops empty values', () => {
    expect(cn('a', ['b', ['c']], { d: true, e: false }, null, undefined, false, '')).toBe('a b c d')
  })
})
