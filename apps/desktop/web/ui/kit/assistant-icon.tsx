import type { ComponentProps } from 'react'

// A four-pointed sparkle with concave sides, centred on (x, y).
function sparkle(x: number, y: number, r: number): string {
  return `M${x} ${y - r}Q${x} ${y} ${x + r} ${y}Q${x} ${y} ${x} ${y + r}Q${x} ${y} ${x - r} ${y}Q${x} ${y} ${x} ${y - r}Z`
}

/** A magic wand with three sparkles: the study assistant's mark. */
export function AssistantIcon(props: ComponentProps<'svg'>) {
  return (
    <svg viewBox="0 0 24 24" fill="currentColor" aria-hidden="true" focusable="false" {...props}>
      {/* The wand, laid along the x axis and turned to rise from the lower left. */}
      <g transform="translate(3 21) rotate(-45)">
        <path fillRule="evenodd" d="M0 -1.7H13V1.7H0Z M1.3 -0.45H11.7V0.45H1.3Z" />
        <path d="M14.3 -1.7H18V1.7H14.3Z" />
      </g>
      <path d={sparkle(6.5, 5.5, 3.5)} />
      <path d={sparkle(19.5, 3.5, 2.5)} />
      <path d={sparkle(20.5, 13.5, 2.5)} />
    </svg>
  )
}
