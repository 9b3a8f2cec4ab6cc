import { useTranslation } from 'react-i18next'
import { cn, focusRingClass, Switch } from '../../ui'
import type { PanelOption } from '../panels/panelCatalogue'

export interface PanelPickerProps {
  activePanelIds: readonly string[]
  availablePanels: readonly PanelOption[]
  hasSavedLayout: boolean
  onTogglePanel: (panelId: string) => void
  onLoadSaved: () => void
}

/** One switch per offered panel, in the given order; the saved layout first when there is one. */
export function PanelPicker({
  activePanelIds,
  availablePanels,
  hasSavedLayout,
  onTogglePanel,
  onLoadSaved,
}: PanelPickerProps) {
  const { t } = useTranslation()
  return (
    <div className="flex flex-col gap-1" data-testid="panel-picker">
      {hasSavedLayout && (
        <button
          type="button"
          onClick={onLoadSaved}
          className={cn('rounded px-2 py-1 text-left text-xs font-medium hover:bg-muted', focusRingClass)}
        >
          {t('session.savedLayout')}
        </button>
      )}
      {availablePanels.map((panel) => {
        const id = `panel-picker-${panel.id}`
        return (
          <label
            key={panel.id}
            htmlFor={id}
            className="flex cursor-pointer items-center justify-between gap-3 rounded px-2 py-1 text-xs hover:bg-muted"
          >
            {panel.label}
            <Switch
              id={id}
              checked={activePanelIds.includes(panel.id)}
              onCheckedChange={() => onTogglePanel(panel.id)}
            />
          </label>
        )
      })}
    </div>
  )
}
