import { clsx, type ClassValue } from 'clsx'
import { extendTailwindMerge } from 'tailwind-merge'

// Our two extra text sizes must count as font sizes, not colours, or a later
// `text-sm` would not replace `text-micro` (and a colour would wrongly replace it).
const mergeClasses = extendTailwindMerge({
  extend: {
    theme: {
      text: ['micro', 'mini'],
      breakpoint: ['xs'],
    },
  },
})

export function cn(...inputs: ClassValue[]): string {
  return mergeClasses(clsx(inputs))
}
