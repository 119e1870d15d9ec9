PVObject_=pvPrices
  PriceList=2 components
    PVObject_=pvSellerPrice
      ComponentNameF=Tarvik_TarvikDemo400M.pan
      ComponentType=pvModule
      SellerNameF=Demo_Seller.REV
      IsCurrent=True
      PriceDate=15/03/24 10:30
      Comments=price of the year
      CurrencyCode=EUR
      UnitPrice=1e200
      Quantity1=100
      Quantity1UnitPrice=170.00
      Quantity2=500
      Quantity2UnitPrice=160.00
    End of PVObject pvSellerPrice
    PVObject_=pvSellerPrice
      ComponentNameF=Generic_Grid_5kW.OND
      ComponentType=pvGInverter
      SellerNameF=Demo_Seller.REV
      IsCurrent=True
      CurrencyCode=USD
      UnitPrice=900.00
    End of PVObject pvSellerPrice
  End of PriceList
End of PVObject pvPrices
