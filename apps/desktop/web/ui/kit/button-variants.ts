import { cva, type VariantProps } from 'class-variance-authority'

const disabledLifted =
  'disabled:bg-disabled disabled:text-disabled-foreground disabled:shadow-none disabled:[filter:none] disabled:scale-100'
const lift = 'hover:[filter:brightness(1.1)] hover:shadow-md motion-safe:hover:scale-[1.05]'

export const buttonVariants = cva(
  "group/button inline-flex shrink-0 items-center justify-center rounded-md border border-transparent bg-clip-padding text-xs/relaxed font-medium whitespace-nowrap transition-all outline-none select-none cursor-pointer focus-visible:border-ring focus-visible:ring-2 focus-visible:ring-ring/30 dark:focus-visible:ring-ring motion-safe:active:not-aria-[haspopup]:translate-y-px disabled:cursor-not-allowed aria-invalid:border-destructive aria-invalid:ring-2 aria-invalid:ring-destructive/20 dark:aria-invalid:border-destructive/50 dark:aria-invalid:ring-destructive/40 [&_svg]:pointer-events-none [&_svg]:shrink-0 [&_svg:not([class*='size-'])]:size-4",
  {
    variants: {
      variant: {
        default: `bg-primary text-primary-foreground ${lift} ${disabledLifted}`,
        outline: `border-border hover:bg-accent hover:text-foreground ${lift} aria-expanded:bg-muted aria-expanded:text-foreground dark:bg-input/30 disabled:bg-disabled disabled:text-disabled-foreground disabled:border-transparent disabled:shadow-none disabled:[filter:none] disabled:scale-100`,
        secondary:
          'bg-secondary text-secondary-foreground hover:bg-secondary/80 aria-expanded:bg-secondary aria-expanded:text-secondary-foreground disabled:bg-disabled disabled:text-disabled-foreground',
        ghost:
          'hover:bg-muted hover:text-foreground aria-expanded:bg-muted aria-expanded:text-foreground dark:hover:bg-muted/50 disabled:bg-transparent disabled:text-disabled-foreground',
        destructive: `bg-destructive/10 text-status-error-foreground hover:bg-destructive/25 ${lift} focus-visible:border-destructive/40 focus-visible:ring-destructive/20 dark:bg-destructive/20 dark:hover:bg-destructive/35 dark:focus-visible:ring-destructive/40 ${disabledLifted}`,
        link: 'text-primary underline-offset-4 hover:underline',
      },
      size: {
        default:
          "h-10 gap-2 px-4 text-sm has-data-[icon=inline-end]:pr-3 has-data-[icon=inline-start]:pl-3 [&_svg:not([class*='size-'])]:size-4",
        xs: "h-6 gap-1 rounded-sm px-2 text-micro has-data-[icon=inline-end]:pr-1.5 has-data-[icon=inline-start]:pl-1.5 [&_svg:not([class*='size-'])]:size-2.5",
        sm: "h-8 gap-1.5 px-3 text-xs has-data-[icon=inline-end]:pr-2 has-data-[icon=inline-start]:pl-2 [&_svg:not([class*='size-'])]:size-3.5",
        lg: "h-12 gap-2 px-6 text-base has-data-[icon=inline-end]:pr-4 has-data-[icon=inline-start]:pl-4 [&_svg:not([class*='size-'])]:size-4",
        icon: "size-11 [&_svg:not([class*='size-'])]:size-3.5",
        'icon-xs': "size-11 rounded-sm [&_svg:not([class*='size-'])]:size-2.5",
        'icon-sm': "size-11 [&_svg:not([class*='size-'])]:size-3",
        'icon-lg': "size-11 [&_svg:not([class*='size-'])]:size-4",
      },
    },
    defaultVariants: { variant: 'default', size: 'default' },
  },
)

export type ButtonVariant = NonNullable<VariantProps<typeof buttonVariants>['variant']>
export type ButtonSize = NonNullable<VariantProps<typeof buttonVariants>['size']>
