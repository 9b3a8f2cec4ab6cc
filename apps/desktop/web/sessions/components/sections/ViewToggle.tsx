import { List, StretchHorizontal } from 'lucide-react'
import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { Tooltip, TooltipContent, TooltipProvider, TooltipTrigger, cn, focusRingClass } from '../../../ui'

export type ListView = 'grid' | 'list'

function ToggleButton({
  pressed,
  label,
  icon,
  onPress,
}: {
  pressed: boolean
  label: string
  icon: ReactNode
  onPress: () => void
}) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <button
          type="button"
          aria-label={label}
          aria-pressed={pressed}
          className={cn(
            'inline-flex h-7 w-8 items-center justify-center rounded',
            pressed ? 'bg-card text-primary shadow-sm' : 'text-muted-foreground hover:text-foreground',
            focusRingClass,
          )}
          onClick={onPress}
        >
          {icon}
        </button>
      </TooltipTrigger>
      <TooltipContent side="bottom" sideOffset={4}>
        {label}
      </TooltipContent>
    </Tooltip>
  )
}

export function ViewToggle({ view, onViewChange }: { view: ListView; onViewChange: (view: ListView) => void }) {
  const { t } = useTranslation()
  return (
    <TooltipProvider delayDuration={300}>
      <div className="inline-flex items-center gap-0.5 rounded-md bg-muted p-0.5">
        <ToggleButton
          pressed={view === 'grid'}
          label={t('dashboard.gridView')}
          icon={<StretchHorizontal className="h-4 w-4" aria-hidden="true" />}
          onPress={() => onViewChange('grid')}
        />
        <ToggleButton
          pressed={view === 'list'}
          label={t('dashboard.listView')}
          icon={<List className="h-4 w-4" aria-hidden="true" />}
          onPress={() => onViewChange('list')}
        />
      </div>
    </TooltipProvider>
  )
}
